#!/usr/bin/env bash
# Builds the Debian package from the build folder into a scratch folder and checks it.
# Usage: package_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
"$(dirname "$0")/check_package.sh" "$scratch"/quillon_*.deb "$2"
