# The Debian packages: `cpack -G DEB` in the build folder (scripts/package.sh does it all) makes
# one package per install component, quillon (with the windows) and quillon-cli (headless); a
# build without the windows makes quillon-cli alone. Both install /usr/bin/quillon, so each
# conflicts with and replaces the other. The shared libraries the program links come from
# dpkg-shlibdeps; the fonts it names are a dependency of their own, since nothing links them.
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR Holmvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillon developers <quillon@holmvane.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
if(QUILLON_INSTALLS_WINDOWS)
  set(CPACK_COMPONENTS_ALL windows headless)
else()
  set(CPACK_COMPONENTS_ALL headless)
endif()
# Beside the programs, the library in its three packages (the Python module where pybind11 is).
list(APPEND CPACK_COMPONENTS_ALL library development)
if(TARGET quillon_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE quillon)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The maker's pages, as the about window links them.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.com/quillon/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The first line is the synopsis; Debian wants the extended description in lines of at most 80
# characters, each starting with a blank (added by CPack).
set(quillon_what
    "Quillon draws text in a chosen font, size, style and colour on a plain\n"
    "or transparent background or a picture, optionally as a raised or\n"
    "pressed button, reduces the image to at most 256 colours and writes a\n"
    "GIF file.\n")

set(CPACK_DEBIAN_WINDOWS_PACKAGE_NAME quillon)
string(JOIN "" CPACK_DEBIAN_WINDOWS_DESCRIPTION
       "turn a few lines of text into a GIF image\n" ${quillon_what}
       "Its settings window previews the result and shows the matching command\n"
       "line; the same program converts from the command line and in batches.\n"
       "For servers and scripts, quillon-cli is the same program without the\n"
       "window and without Qt.")
set(CPACK_DEBIAN_WINDOWS_PACKAGE_DEPENDS fonts-liberation2)
# The window runs natively on Wayland desktops with Qt's Wayland plugin, Qt's own dialogs speak
# the user's language with Qt's catalogues, and emoji come out in colour with the colour emoji
# font; all are useful but not required. Without the Wayland plugin the window opens through
# XWayland where the session has it, and otherwise says to install qt6-wayland.
set(CPACK_DEBIAN_WINDOWS_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-noto-color-emoji")
set(CPACK_DEBIAN_WINDOWS_PACKAGE_SUGGESTS bash-completion)
set(CPACK_DEBIAN_WINDOWS_PACKAGE_CONFLICTS quillon-cli)
set(CPACK_DEBIAN_WINDOWS_PACKAGE_REPLACES quillon-cli)

set(CPACK_DEBIAN_HEADLESS_PACKAGE_NAME quillon-cli)
string(JOIN "" CPACK_DEBIAN_HEADLESS_DESCRIPTION
       "turn a few lines of text into a GIF image (command line)\n" ${quillon_what}
       "This is the command-line program for servers and scripts: it converts\n"
       "the options given as arguments, or many images from a batch file,\n"
       "without a display and without Qt.")
set(CPACK_DEBIAN_HEADLESS_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_HEADLESS_PACKAGE_SUGGESTS bash-completion)
# The command line draws emoji in colour too, where the colour emoji font is installed.
set(CPACK_DEBIAN_HEADLESS_PACKAGE_RECOMMENDS fonts-noto-color-emoji)
set(CPACK_DEBIAN_HEADLESS_PACKAGE_CONFLICTS quillon)
set(CPACK_DEBIAN_HEADLESS_PACKAGE_REPLACES quillon)
# The shared library: its symbols file records the version that brought each function, so that a
# program built against a later version depends on that version; ldconfig runs after it is
# installed or removed.
set(quillon_library_what
    "libquillon makes Quillon's text-to-GIF images inside other programs: it\n"
    "renders an option string of the quillon command's language into GIF\n"
    "bytes in memory or into a file, from many threads at once, with font\n"
    "folders of the caller's own before or instead of the system's fonts.\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libquillon0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
string(JOIN "" CPACK_DEBIAN_LIBRARY_DESCRIPTION "text to GIF images from C and Python (shared library)\n"
       ${quillon_library_what} "This package holds the shared library.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS fonts-noto-color-emoji)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${QUILLON_DIST}/libquillon0/symbols ${QUILLON_DIST}/libquillon0/shlibs ${QUILLON_DIST}/libquillon0/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/QuillonLdconfigTrigger.cmake)

# The header, the link, the static library, the pkg-config and CMake files; pkg-config reads the
# .pc files of the libraries the static library needs even for --cflags.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquillon-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
string(JOIN "" CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "text to GIF images from C and Python (development files)\n"
       ${quillon_library_what} "This package holds the header, the static library and the pkg-config\n"
       "and CMake files.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libquillon0 (= ${PROJECT_VERSION}), libfontconfig-dev, libfreetype-dev, libharfbuzz-dev, libfribidi-dev, libicu-dev, libpng-dev, libjpeg-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS pkgconf)

# The Python module links the shared library of this very build, which dpkg-shlibdeps cannot look
# up before it is installed: its dependencies are named here.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-quillon)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
string(JOIN "" CPACK_DEBIAN_PYTHON_DESCRIPTION "text to GIF images from C and Python (Python 3 module)\n"
       ${quillon_library_what} "This package holds the Python 3 module quillon: render(text='Hi',\n"
       "colr='red') returns the GIF's bytes.")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
if(TARGET quillon_python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "libquillon0 (= ${PROJECT_VERSION}), libc6, libgcc-s1, libstdc++6, ${QUILLON_PYTHON_DEPENDS}")
endif()
include(CPack)
