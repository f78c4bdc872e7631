# What `cmake --install` puts in place: the program, its manual page and bash completion, the
# AppStream description and, when the program has its settings window, the desktop entry and
# icons. Included after the windows' folder, whose library tells whether they exist.
include(GNUInstallDirs)

set(QUILLON_APP_ID com.holmvane.Quillon)
set(QUILLON_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLON_DIST}/quillon.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLON_DIST}/quillon.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillon)

# Both forms of the AppStream description are made so that either can be validated; the one
# that fits the build is installed. Without the settings window there is nothing to launch.
set(QUILLON_COMPONENT_TYPE desktop-application)
set(QUILLON_LAUNCHABLE "  <launchable type=\"desktop-id\">${QUILLON_APP_ID}.desktop</launchable>\n")
configure_file(${QUILLON_DIST}/${QUILLON_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/gui/${QUILLON_APP_ID}.metainfo.xml @ONLY)
set(QUILLON_COMPONENT_TYPE console-application)
set(QUILLON_LAUNCHABLE "")
configure_file(${QUILLON_DIST}/${QUILLON_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/console/${QUILLON_APP_ID}.metainfo.xml @ONLY)

# Kept in the cache so that scripts/package.sh can tell which files to expect.
if(TARGET quillon_ui)
  set(QUILLON_INSTALLS_WINDOWS ON CACHE INTERNAL "")
else()
  set(QUILLON_INSTALLS_WINDOWS OFF CACHE INTERNAL "")
endif()
if(QUILLON_INSTALLS_WINDOWS)
  install(FILES ${CMAKE_BINARY_DIR}/dist/gui/${QUILLON_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${QUILLON_DIST}/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${QUILLON_DIST}/icons/${QUILLON_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QUILLON_APP_ID}.png)
  endforeach()
  install(FILES ${QUILLON_DIST}/icons/${QUILLON_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
else()
  install(FILES ${CMAKE_BINARY_DIR}/dist/console/${QUILLON_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
