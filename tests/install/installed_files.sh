# The files an installation holds, relative to its prefix, one a line and sorted; sourced by the
# install and package checks. $1 is ON for the build with the settings window.
installed_files() {
  local id=com.holmvane.Quillon
  {
    echo bin/quillon
    echo share/bash-completion/completions/quillon
    echo share/man/man1/quillon.1
    echo share/metainfo/$id.metainfo.xml
    if [[ $1 == ON ]]; then
      echo share/applications/$id.desktop
      for size in 16 24 32 48 64 128 256; do echo share/icons/hicolor/${size}x${size}/apps/$id.png; done
      echo share/icons/hicolor/scalable/apps/$id.svg
    fi
  } | LC_ALL=C sort
}
