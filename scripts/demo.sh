#!/usr/bin/env bash
# Installs what is missing, builds the program (with its settings window when Qt is installed)
# and gifdump, nothing else, and runs the README's example conversions into out/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
gui=OFF
if pkg-config --exists Qt6Widgets 2>/dev/null; then gui=ON; fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_GUI="$gui" "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target quillon gifdump

./scripts/examples.sh build/quillon out
build/tools/gifdump out/hello.gif
ls -l out/*.gif
echo
echo "The images are in out/; the commands that made them are in scripts/examples.sh."
if [[ $gui == ON ]]; then
  echo "Open the settings window with: build/quillon"
else
  echo "This build has no settings window (Qt 6 is not installed): build/quillon --help"
fi
