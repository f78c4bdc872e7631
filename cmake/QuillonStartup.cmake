# Start-up of the program itself. Loading shared libraries is most of what a one-image run costs
# once the font configuration is cached: the C++ runtime alone brings some 1,800 symbol bindings.
# Linking it and the GCC support library into the executable removes them; the libraries that
# Debian updates for security (FreeType, HarfBuzz, fontconfig, the image decoders) stay shared.
# Sanitizer and fuzzer builds keep the shared runtime, which their own runtimes expect.
if(NOT QUILLON_SANITIZE AND NOT QUILLON_TSAN AND NOT QUILLON_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(program quillon quillon_headless)
    if(TARGET ${program})
      target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
    endif()
  endforeach()
endif()
