#!/usr/bin/env bash
# Builds every libFuzzer target in fuzz/ with clang, ASan and UBSan, and runs each for a bounded
# time (FUZZ_SECONDS, default 60). Any crash, leak, sanitizer report or run-away memory fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)"

for fuzzer in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/seeds/$name ]] && seeds+=("fuzz/seeds/$name")
  # The GIF fuzzers start from the shared corpus of real and hand-made GIFs.
  [[ $name == gif_* && -d ../shared/corpus ]] && seeds+=("../shared/corpus")
  echo "== $name for ${seconds}s =="
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 "$corpus" "${seeds[@]}"
done
