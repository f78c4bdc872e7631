#!/usr/bin/env bash
# Installs what is missing, builds Quillon and runs real conversions into out/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p out

build/quillon colr='red' back='white' text='Hello' outp='out/hello.gif'
build/quillon colr='navy' back='$E0E0FF' text='Hello, Quillon!' font='Times New Roman' size='24' \
  bold='true' butn='true' bbrd='6' outp='out/button.gif'
build/tools/gifdump out/hello.gif
ls -l out/hello.gif out/button.gif
