# The files an installation holds, relative to its prefix, one a line and sorted; sourced by the
# install and package checks. $1 is the install component: windows (the quillon package, with the
# settings window) or headless (quillon-cli).
installed_files() {
  local id=com.holmvane.Quillon package=quillon-cli
  [[ $1 == windows ]] && package=quillon
  {
    echo bin/quillon
    echo share/bash-completion/completions/quillon
    echo share/zsh/vendor-completions/_quillon
    echo share/man/man1/quillon.1.gz
    echo share/doc/$package/copyright
    echo share/doc/$package/changelog.gz
    echo lib/systemd/system/quillon-serve.service
    echo lib/systemd/system/quillon-serve.socket
    if [[ $1 == windows ]]; then
      echo "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quillon/quillon-window.so"
      echo share/metainfo/$id.metainfo.xml
      echo share/applications/$id.desktop
      for size in 16 24 32 48 64 128 256; do echo share/icons/hicolor/${size}x${size}/apps/$id.png; done
      echo share/icons/hicolor/scalable/apps/$id.svg
    else
      echo share/metainfo/$id.Cli.metainfo.xml
    fi
  } | LC_ALL=C sort
}

# The install components a build makes: both with the windows ($1 ON), else the headless one.
built_components() {
  if [[ $1 == ON ]]; then echo windows headless; else echo headless; fi
}

# The Debian package of an install component.
package_of() {
  if [[ $1 == windows ]]; then echo quillon; else echo quillon-cli; fi
}
