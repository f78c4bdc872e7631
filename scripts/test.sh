#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build with the Qt windows
# (build-test/), the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), the threaded tests under ThreadSanitizer (build-tsan/), and each fuzzer for
# a bounded time (build-fuzz/). The window tests run on Qt's offscreen platform and need no
# display. It never touches build/, the folder of scripts/demo.sh and of your own work.
#   scripts/test.sh           everything, as CI runs it
#   scripts/test.sh --quick   the normal build's tests only: the inner loop
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case ${1:-} in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

./scripts/setup.sh
jobs=$(nproc)
# Rebuilds after a small change are quick when ccache is installed; it is not required.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== build and test (build-test/) =="
cmake --preset gui -B build-test "${launcher[@]}" >/dev/null
cmake --build build-test -j"$jobs"
# Each run also fails when a test leaves anything in $HOME.
QT_QPA_PLATFORM=offscreen ./scripts/ctest-in-empty-home.sh --test-dir build-test --output-on-failure -j"$jobs"
if $quick; then exit 0; fi

echo "== sanitizers, ASan + UBSan (build-sanitize/) =="
cmake --preset sanitize "${launcher[@]}" >/dev/null
cmake --build build-sanitize -j"$jobs"
./scripts/ctest-in-empty-home.sh --preset sanitize -j"$jobs"

echo "== threads under ThreadSanitizer (build-tsan/) =="
# Only the tests that run jobs and the platform from many threads at once, and the batch, whose
# lines run on as many threads as there are CPUs; the rest is single-threaded. The thousand
# lines of ParallelBatchTest take minutes under the sanitizer and are left to the other builds.
# The service's tests run its network thread and render pool against real clients.
cmake --preset tsan "${launcher[@]}" >/dev/null
cmake --build build-tsan -j"$jobs" --target platform_tests engine_tests app_tests libquillon_tests quillon
./scripts/ctest-in-empty-home.sh --preset tsan -j"$jobs" \
  -R 'Threads|^BatchModeTest\.|^ParallelBatchTest\.(TheJobsOption|EachLine)|^serve\.http$'

echo "== fuzzers (build-fuzz/) =="
./scripts/run-fuzzers.sh
