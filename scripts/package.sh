#!/usr/bin/env bash
# Builds the Debian packages from a release build in build-package/ and checks them (fields, files,
# dependencies, lintian):
#   build-package/quillon_VERSION_ARCH.deb      the program with its settings window, desktop
#                                                entry and icons
#   build-package/quillon-cli_VERSION_ARCH.deb  the headless program, without Qt
#   build-package/libquillon0_VERSION_ARCH.deb  the C library, libquillon.so.0
#   build-package/libquillon-dev_VERSION_ARCH.deb  its header, static library, pkg-config and
#                                                CMake files
#   build-package/python3-quillon_VERSION_ARCH.deb  the Python module
# QUILLON_GUI=OFF builds without Qt and makes quillon-cli alone. The build folder is kept between
# runs; JOBS sets the parallel build jobs. With --try-install it also installs each package with
# dpkg, converts with the installed program and removes it again, as root in a private mount
# namespace that leaves the machine unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/install/installed_files.sh

gui=${QUILLON_GUI:-ON}
QUILLON_GUI=$gui ./scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The release preset, in a folder of its own; Debian's hardening flags are the build's own
# (cmake/QuillonHardening.cmake), so the test build that the package test checks has them too.
cmake --preset release -B build-package -DQUILLON_GUI="$gui" "${launcher[@]}" >/dev/null
cmake --build build-package -j"${JOBS:-$(nproc)}"
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)

debs=()
for component in $(built_components "$gui"); do
  deb=$(ls build-package/"$(package_of "$component")"_*.deb)
  tests/install/check_package.sh "$deb" "$component"
  debs+=("$deb")
done
for component in $(library_components build-package); do
  deb=$(ls build-package/"$(library_package_of "$component")"_*.deb)
  tests/install/check_library_package.sh "$deb" "$component"
  debs+=("$deb")
done
if [[ ${1:-} == --try-install ]]; then
  tests/install/install_round_trip.sh "${debs[@]}"
fi
printf 'made %s\n' "${debs[@]}"
