# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh does it all).
# The shared libraries the program links come from dpkg-shlibdeps; the fonts it names are a
# dependency of their own, since nothing links them.
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR Holmvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a few lines of text into a GIF image")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillon draws text in a chosen font, size, style and colour on a plain or transparent\n"
    "background or a picture, optionally as a raised or pressed button, reduces the image to\n"
    "at most 256 colours and writes a GIF file. It converts from the command line, in batches\n"
    "from a file, or from its settings window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillon developers <quillon@holmvane.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
set(CPACK_STRIP_FILES ON)
include(CPack)
