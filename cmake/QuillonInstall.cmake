# What `cmake --install` puts in place, as two install components that become the two Debian
# packages: `windows` (package quillon: the program with its settings window's module, the
# desktop entry, the icons) and `headless` (package quillon-cli: the program without Qt, for
# servers and scripts). Both carry the manual page, the shell completions, the copyright and the changelog.
# A build with the windows installs `windows` by default and `headless` only when asked for it
# (`cmake --install build --component headless`), since both install bin/quillon; a build
# without them has only `headless`. Included after the windows' folder, whose library tells
# whether they exist.
include(GNUInstallDirs)

set(QUILLON_APP_ID com.holmvane.Quillon)
set(QUILLON_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QUILLON_DIST_BUILD ${CMAKE_BINARY_DIR}/dist)

# Kept in the cache so that scripts and tests can tell which packages the build makes.
if(TARGET quillon_ui)
  set(QUILLON_INSTALLS_WINDOWS ON CACHE INTERNAL "")
  set(QUILLON_HEADLESS_TARGET quillon_headless)
  set(QUILLON_HEADLESS_EXCLUDE EXCLUDE_FROM_ALL)
else()
  set(QUILLON_INSTALLS_WINDOWS OFF CACHE INTERNAL "")
  set(QUILLON_HEADLESS_TARGET quillon)
  set(QUILLON_HEADLESS_EXCLUDE "")
endif()

# The manual page and the changelog go compressed, without a time stamp in the gzip header, so
# that the same sources make the same package.
find_program(QUILLON_GZIP gzip REQUIRED)
set(QUILLON_COMPRESSED_DOCS "")
foreach(doc quillon.1 changelog)
  add_custom_command(
    OUTPUT ${QUILLON_DIST_BUILD}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_BUILD}
    COMMAND sh -c "'${QUILLON_GZIP}' -9n -c '${QUILLON_DIST}/${doc}' > '${QUILLON_DIST_BUILD}/${doc}.gz'"
    DEPENDS ${QUILLON_DIST}/${doc}
    VERBATIM)
  list(APPEND QUILLON_COMPRESSED_DOCS ${QUILLON_DIST_BUILD}/${doc}.gz)
endforeach()
add_custom_target(quillon_compressed_docs ALL DEPENDS ${QUILLON_COMPRESSED_DOCS})

# The AppStream description of each package: the windowed one is a desktop application launched
# by its desktop entry; the headless one a console application whose text speaks only of the
# command line.
set(QUILLON_COMPONENT_ID ${QUILLON_APP_ID})
set(QUILLON_COMPONENT_TYPE desktop-application)
set(QUILLON_LAUNCHABLE "  <launchable type=\"desktop-id\">${QUILLON_APP_ID}.desktop</launchable>\n")
set(QUILLON_WAYS_IN
    "      Its settings window previews the result and shows the matching command line; the same\n"
    "      program converts from the command line without a window and makes many images in one run\n"
    "      from a batch file.")
string(JOIN "" QUILLON_WAYS_IN ${QUILLON_WAYS_IN})
configure_file(${QUILLON_DIST}/${QUILLON_APP_ID}.metainfo.xml.in
               ${QUILLON_DIST_BUILD}/windows/${QUILLON_COMPONENT_ID}.metainfo.xml @ONLY)
set(QUILLON_WINDOWS_METAINFO ${QUILLON_DIST_BUILD}/windows/${QUILLON_COMPONENT_ID}.metainfo.xml)
set(QUILLON_COMPONENT_ID ${QUILLON_APP_ID}.Cli)
set(QUILLON_COMPONENT_TYPE console-application)
set(QUILLON_LAUNCHABLE "")
set(QUILLON_WAYS_IN
    "      It is a command-line program for servers and scripts: each run converts the options given\n"
    "      as arguments, or makes many images from a batch file, without a display.")
string(JOIN "" QUILLON_WAYS_IN ${QUILLON_WAYS_IN})
configure_file(${QUILLON_DIST}/${QUILLON_APP_ID}.metainfo.xml.in
               ${QUILLON_DIST_BUILD}/headless/${QUILLON_COMPONENT_ID}.metainfo.xml @ONLY)
set(QUILLON_HEADLESS_METAINFO ${QUILLON_DIST_BUILD}/headless/${QUILLON_COMPONENT_ID}.metainfo.xml)

# What both packages hold beside the program: documentation under the package's own name, as
# Debian wants it, the manual page, the completions of bash and zsh, and the service's units.
function(quillon_install_common component package)
  install(FILES ${QUILLON_DIST_BUILD}/quillon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${component} ${ARGN})
  install(FILES ${QUILLON_DIST}/quillon.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillon
          COMPONENT ${component} ${ARGN})
  install(FILES ${QUILLON_DIST}/quillon.zsh-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions RENAME _quillon
          COMPONENT ${component} ${ARGN})
  install(FILES ${QUILLON_DIST}/copyright ${QUILLON_DIST_BUILD}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component} ${ARGN})
  # The HTTP service's units, disabled until the user enables the socket: no maintainer script
  # starts them.
  install(FILES ${QUILLON_DIST}/quillon-serve.service ${QUILLON_DIST}/quillon-serve.socket
          DESTINATION lib/systemd/system COMPONENT ${component} ${ARGN})
endfunction()

if(QUILLON_INSTALLS_WINDOWS)
  install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT windows)
  # The windows' module, where the program looks for it (a shared object is not executable).
  install(TARGETS quillon_window LIBRARY DESTINATION ${QUILLON_WINDOW_MODULE_DIR} COMPONENT windows
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  quillon_install_common(windows quillon)
  install(FILES ${QUILLON_WINDOWS_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT windows)
  install(FILES ${QUILLON_DIST}/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT windows)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${QUILLON_DIST}/icons/${QUILLON_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QUILLON_APP_ID}.png
            COMPONENT windows)
  endforeach()
  install(FILES ${QUILLON_DIST}/icons/${QUILLON_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT windows)
endif()
install(TARGETS ${QUILLON_HEADLESS_TARGET} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT headless ${QUILLON_HEADLESS_EXCLUDE})
quillon_install_common(headless quillon-cli ${QUILLON_HEADLESS_EXCLUDE})
install(FILES ${QUILLON_HEADLESS_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT headless ${QUILLON_HEADLESS_EXCLUDE})

# The library's packages (libquillon0, libquillon-dev, python3-quillon) carry the copyright and
# the changelog under their own names too; their other files are installed by libquillon/ and
# python/.
set(QUILLON_LIBRARY_PACKAGES library:libquillon0 development:libquillon-dev)
if(TARGET quillon_python)
  list(APPEND QUILLON_LIBRARY_PACKAGES python:python3-quillon)
endif()
foreach(pair ${QUILLON_LIBRARY_PACKAGES})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${QUILLON_DIST}/copyright ${QUILLON_DIST_BUILD}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
