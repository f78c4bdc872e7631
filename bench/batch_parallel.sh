#!/usr/bin/env bash
# A batch of different lines (fonts, sizes, colours, bevels, animations) run with -j 1 and with
# -j JOBS on the CPUs given to taskset. Prints the wall time, the throughput ratio and the peak
# memory of both runs, the peak of the heaviest line run alone, and the load average: on a
# shared machine the ratio means little without it. Checks that both runs wrote the same bytes
# and printed the same messages.
#   usage: bench/batch_parallel.sh [path/to/quillon] [lines] [jobs] [cpus]
# Goals: a ratio of at least 6 with 8 jobs on 8 CPUs, and a peak of at most 8 times one job's
# plus 40 MB.
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
count=${2:-1000}
jobs=${3:-8}
cpus=${4:-0-$((jobs - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cache"
export XDG_CACHE_HOME=$work/cache  # the face-match cache of these runs, not the user's

colours=(red navy '$E0E0FF' white teal maroon yellow)
fonts=('Liberation Sans' 'Liberation Serif' courier 'Times New Roman')
animations=(blink type scroll)
heaviest="text='A slowly typed line, character by character' size='40' anim='type' butn='true'"
for ((i = 0; i < count; i++)); do
  line="text='Line $i of the batch' colr='${colours[i % 7]}' back='${colours[(i + 3) % 7]}'"
  line+=" font='${fonts[i % 4]}' size='$((12 + i % 29))'"
  ((i % 3 == 0)) && line+=" butn='true' bbrd='$((2 + i % 6))'"
  ((i % 11 == 0)) && line+=" bold='true' tran='true'"
  # A scrolling text makes a frame per step of its width: kept small, so that no line takes
  # a hundred times as long as the others (see the mixed batch below).
  ((i % 17 == 0)) && line="text='Line $i' size='$((10 + i % 9))' anim='${animations[i / 17 % 3]}'"
  ((i % 97 == 0)) && line="$heaviest"
  echo "$line outp='out$i.gif'"
done > "$work/batch.txt"

# Runs quillon in a fresh folder of the given name; prints "WALL PEAK_KIB".
run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  (cd "$work/$name" && /usr/bin/time -v -o "$work/$name.time" taskset -c "$cpus" "$quillon" "$@" \
    >/dev/null 2>"$work/$name.err") || { cat "$work/$name.err" >&2; exit 1; }
  local wall peak
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
  echo "$wall $peak"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r one_wall one_peak < <(run one --batch "$work/batch.txt" -j 1)
read -r many_wall many_peak < <(run many --batch "$work/batch.txt" -j "$jobs")
read -r _ alone_peak < <(run alone "$heaviest outp='alone.gif'")
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

diff -r "$work/one" "$work/many" >/dev/null || { echo "FAIL: -j $jobs wrote other files than -j 1" >&2; exit 1; }
cmp -s "$work/one.err" "$work/many.err" || { echo "FAIL: -j $jobs printed other messages than -j 1" >&2; exit 1; }

echo "lines: $count, CPUs: $cpus, load average before: $load_before, after: $load_after"
printf -- "-j 1:  %6.2f s  %7.1f lines/s  peak %6.1f MB\n" "$one_wall" "$(echo "$count / $one_wall" | bc -l)" "$(echo "$one_peak / 1024" | bc -l)"
printf -- "-j %s:  %6.2f s  %7.1f lines/s  peak %6.1f MB\n" "$jobs" "$many_wall" "$(echo "$count / $many_wall" | bc -l)" "$(echo "$many_peak / 1024" | bc -l)"
printf "throughput ratio: %.2f (goal 6 with 8 jobs)\n" "$(echo "$one_wall / $many_wall" | bc -l)"
printf "heaviest line alone: peak %.1f MB; -j %s peak limit (8 times it plus 40 MB): %.1f MB\n" \
  "$(echo "$alone_peak / 1024" | bc -l)" "$jobs" "$(echo "(8 * $alone_peak + 40 * 1024) / 1024" | bc -l)"
echo "outputs and messages identical"
