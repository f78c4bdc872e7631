#!/usr/bin/env bash
# Builds the Debian package (build-package/quillon_VERSION_ARCH.deb) from a clean release build
# and checks its fields, files and dependencies with dpkg-deb. QUILLON_GUI=ON packages the build
# with the settings window (and its desktop entry and icons). With --try-install it also installs the package with apt, converts
# with the installed program, removes the package and checks that nothing is left behind (this
# changes the machine: meant for a throwaway one).
set -euo pipefail
cd "$(dirname "$0")/.."

gui=${QUILLON_GUI:-OFF}
QUILLON_GUI=$gui ./scripts/setup.sh
rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_GUI="$gui" \
  -DBUILD_TESTING=OFF -DQUILLON_BENCH=OFF
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
deb=$(ls build-package/quillon_*.deb)
windows=$(grep -q '^QUILLON_INSTALLS_WINDOWS:INTERNAL=ON' build-package/CMakeCache.txt && echo ON || echo OFF)
tests/install/check_package.sh "$deb" "$windows"

if [[ ${1:-} == --try-install ]]; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
  files=$(dpkg -L quillon)
  scratch=$(mktemp -d)
  (cd "$scratch" && quillon text='Installed from the package' && test -s QuillonError.gif)
  man -w quillon >/dev/null
  rm -rf "$scratch"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq quillon >/dev/null
  left=$(while read -r path; do [[ -f $path || -L $path ]] && echo "$path"; done <<<"$files" || true)
  [[ -z $left ]] || { echo "left behind after removal: $left" >&2; exit 1; }
  ! dpkg -s quillon >/dev/null 2>&1 || { echo "quillon still registered with dpkg" >&2; exit 1; }
  echo "installed, used and removed $deb without leftovers"
fi
