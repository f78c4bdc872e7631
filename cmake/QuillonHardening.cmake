# Debian's hardening flags (what `dpkg-buildflags` gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all)
# for every build, set here once, so that the program the tests run and check is built as the
# packages ship it: a stack protector, stack clash protection, control-flow protection, format
# string checks, read-only relocations bound at start (relro, now) and position-independent code
# (the programs are PIE; the libraries are linked into the window module too). Fortified C
# library calls need optimisation, and AddressSanitizer replaces those functions with checks of
# its own: the sanitizer and fuzzer builds keep the rest.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                    -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(NOT QUILLON_SANITIZE AND NOT QUILLON_TSAN AND NOT QUILLON_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In position-independent code GCC assumes that another library may replace any function at
  # run time, and stops inlining it; nothing of ours is meant to be replaced.
  add_compile_options(-fno-semantic-interposition)
endif()
