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

# The files of the library's two install components, which a plain installation holds too:
# library (the shared object) and development (header, link, static library, pkg-config, CMake).
library_files() {
  local lib=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  {
    if [[ $1 != development ]]; then
      echo $lib/libquillon.so.0
      echo $lib/libquillon.so.0.4.5
      echo share/doc/libquillon0/copyright
      echo share/doc/libquillon0/changelog.gz
    fi
    if [[ $1 != library ]]; then
      echo share/doc/libquillon-dev/copyright
      echo share/doc/libquillon-dev/changelog.gz
      echo include/quillon/quillon.h
      echo $lib/libquillon.so
      echo $lib/libquillon.a
      echo $lib/pkgconfig/quillon.pc
      echo $lib/cmake/Quillon/QuillonConfig.cmake
      echo $lib/cmake/Quillon/QuillonConfigVersion.cmake
    fi
  } | LC_ALL=C sort
}

# The Python module's files (install component python).
python_files() {
  local suffix
  suffix=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  printf '%s\n' "lib/python3/dist-packages/quillon$suffix" lib/python3/dist-packages/quillon.pyi \
    share/doc/python3-quillon/copyright share/doc/python3-quillon/changelog.gz | LC_ALL=C sort
}

# The library's install components that a build makes, and their Debian packages.
library_components() {
  if [[ -e $1/python/quillon.pyi ]]; then echo library development python; else echo library development; fi
}
library_package_of() {
  case $1 in
    library) echo libquillon0 ;;
    development) echo libquillon-dev ;;
    python) echo python3-quillon ;;
  esac
}
