#!/usr/bin/env bash
# Builds every libFuzzer target in fuzz/ with clang, ASan and UBSan, and runs each for a bounded
# time, as many at once as there are cores (FUZZ_JOBS). FUZZ_SECONDS sets each target's time;
# without it the targets share about three minutes of wall time: 60 s each where every target
# has a core of its own, 30 s on two cores (twelve targets, six rounds), never under 20 s, so
# that the test command does not grow with every new target. Any crash, leak, sanitizer report,
# time-out or run-away memory fails; the input that shows it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=${FUZZ_JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)"

# The memory each target may take, from the bounds of the code it runs: the picture fuzzers
# allow 4 Mpixel pictures (a 16-bit RGBA row of 4 M pixels is 32 MB), the text readers hold their
# input a few times over. A reader that takes more than its share fails.
limits() {
  case $1 in
    gif_*|option_string_*|quillon_api_*) echo -rss_limit_mb=2048 -timeout=30 ;;
    bmp_*|png_*|jpeg_*) echo -rss_limit_mb=1024 -malloc_limit_mb=256 -timeout=10 ;;
    *) echo -rss_limit_mb=512 -malloc_limit_mb=128 -timeout=10 ;;
  esac
}

run() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer")
  local corpus=build-fuzz/corpus/$name artifacts=build-fuzz/artifacts/$name/
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [[ -d fuzz/seeds/$name ]] && seeds+=("fuzz/seeds/$name")
  # The GIF fuzzers start from the shared corpus of real and hand-made GIFs.
  [[ $name == gif_* && -d ../shared/corpus ]] && seeds+=("../shared/corpus")
  local status=0
  # shellcheck disable=SC2046 # limits gives separate options
  "$fuzzer" -max_total_time="$seconds" $(limits "$name") -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$corpus" "${seeds[@]}" >"build-fuzz/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/logs/$name.status"
}

rm -rf build-fuzz/logs
mkdir -p build-fuzz/logs
fuzzers=(build-fuzz/fuzz/*_fuzzer)
rounds=$(( (${#fuzzers[@]} + parallel - 1) / parallel ))
budget=$(( 180 / rounds ))
seconds=${FUZZ_SECONDS:-$(( budget > 60 ? 60 : (budget < 20 ? 20 : budget) ))}
echo "== ${#fuzzers[@]} fuzzers for ${seconds}s each, $parallel at a time =="
for fuzzer in "${fuzzers[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  run "$fuzzer" &
done
wait

failed=()
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  log=build-fuzz/logs/$name.log
  echo "$name: $(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+' || true)," \
    "$(grep -oE 'number_of_executed_units: [0-9]+' "$log" || echo 'no final stats')"
  [[ $(cat "build-fuzz/logs/$name.status") == 0 ]] || failed+=("$name")
done
if (( ${#failed[@]} > 0 )); then
  for name in "${failed[@]}"; do
    echo "== $name failed (build-fuzz/logs/$name.log, input in build-fuzz/artifacts/$name/) =="
    tail -n 60 "build-fuzz/logs/$name.log"
  done
  exit 1
fi
