#!/usr/bin/env bash
# A batch of many different font names (none installed, so each is a new face to match and
# remember), run three ways: with an empty face-match cache, again with the cache it left, and
# with no cache at all. Prints wall and CPU seconds (user + system) of each run and the size of
# the cache file; on a shared machine the CPU times are the ones to compare.
#   usage: bench/font_cache_batch.sh [path/to/quillon] [font names]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
count=${2:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/cache"

for i in $(seq 1 "$count"); do
  echo "font='Quillon Bench Face $i' text='Hi' outp='$work/out/$i.gif'"
done > "$work/batch.txt"

# Runs the batch and prints "WALL CPU" in seconds.
run() {
  /usr/bin/time -o "$work/time.txt" -f "%e %U %S" "$@" "$quillon" --batch "$work/batch.txt" >/dev/null 2>"$work/err.txt" ||
    { cat "$work/err.txt" >&2; exit 1; }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time.txt"
}

read -r cold_wall cold_cpu < <(run env XDG_CACHE_HOME="$work/cache")
read -r warm_wall warm_cpu < <(run env XDG_CACHE_HOME="$work/cache")
# Without XDG_CACHE_HOME and an absolute HOME there is nowhere to keep a cache.
read -r none_wall none_cpu < <(run env -u XDG_CACHE_HOME HOME=no-home)
cache_bytes=$(find "$work/cache" -type f -name 'fontmatch-*' -printf '%s\n' | head -1)

printf '%s font names in one batch           wall s   cpu s\n' "$count"
printf 'cache empty at the start        %8s %7s\n' "$cold_wall" "$cold_cpu"
printf 'cache from the run before       %8s %7s\n' "$warm_wall" "$warm_cpu"
printf 'no cache                        %8s %7s\n' "$none_wall" "$none_cpu"
printf 'cache file: %s bytes\n' "${cache_bytes:-0}"
