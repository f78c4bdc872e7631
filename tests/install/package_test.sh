#!/usr/bin/env bash
# Builds the Debian packages from the build folder into a scratch folder, checks each, and, where
# the machine allows, installs each in turn with dpkg, uses it and removes it again.
# Usage: package_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
gui=$2
here=$(dirname "$(realpath "$0")")
source "$here/installed_files.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }

debs=()
for component in $(built_components "$gui"); do
  deb=$(ls "$scratch"/"$(package_of "$component")"_*.deb)
  "$here/check_package.sh" "$deb" "$component"
  debs+=("$deb")
done
for component in $(library_components "$build"); do
  deb=$(ls "$scratch"/"$(library_package_of "$component")"_*.deb)
  "$here/check_library_package.sh" "$deb" "$component"
  debs+=("$deb")
done
"$here/install_round_trip.sh" "${debs[@]}"
