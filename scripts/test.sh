#!/usr/bin/env bash
# Installs what is missing, builds from scratch with the Qt windows and runs every test: the normal
# build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzzer for
# a bounded time. The window tests run on Qt's offscreen platform and need no display.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=$(nproc)

echo "== build and test =="
rm -rf build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_GUI=ON
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizers (ASan + UBSan) =="
rm -rf build-sanitize
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF -DQUILLON_GUI=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [[ -x scripts/run-fuzzers.sh ]]; then
  echo "== fuzzers =="
  ./scripts/run-fuzzers.sh
fi
