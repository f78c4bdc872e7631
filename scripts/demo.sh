#!/usr/bin/env bash
# Installs what is missing, builds Quillon and runs a real conversion into out/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p out

# A picture with a few flat colours, written with its exact colours, then interlaced.
/usr/bin/convert -size 240x80 xc:white -fill red -draw "circle 40,40 70,60" \
  -fill navy -draw "rectangle 110,15 220,65" -depth 8 out/demo.ppm
./build/tools/ppm2gif --method 0 out/demo.ppm out/demo.gif
./build/tools/ppm2gif --method 0 --interlace out/demo.ppm out/demo-interlaced.gif
ls -l out/demo.gif out/demo-interlaced.gif
