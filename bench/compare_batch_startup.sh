#!/usr/bin/env bash
# Many buttons, made three ways in one run: one quillon process per button, one quillon --batch
# for all of them, and one ImageMagick process per button (label:, a border and a raised bevel,
# the nearest it has to the same job). Prints the time per image, the peak memory of one process
# and the ratios; then the start of a single one-image run against an older build when one is
# given, with the font match cache warm. Times are wall clock and CPU (user + system, all
# processes together); on a shared machine the CPU times are the ones to compare.
#   usage: bench/compare_batch_startup.sh [path/to/quillon] [buttons] [path/to/older/quillon]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
count=${2:-1000}
older=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/process" "$work/batch" "$work/magick"

now_ns() { date +%s%N; }
# Runs the command and prints "WALL_NS CPU_NS": elapsed, and user + system time of it and its children.
measure() {
  /usr/bin/time -o "$work/time.txt" -f "%e %U %S" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.0f %.0f\n", $1 * 1e9, ($2 + $3) * 1e9 }' "$work/time.txt"
}
# Peak resident memory in KiB of one run.
peak_kib() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) b = 1; printf "%.1f", a / b }'; }
per_image_ms() { awk -v ns="$1" -v n="$count" 'BEGIN { printf "%.3f", ns / n / 1e6 }'; }

button_options() { echo "colr='navy' back='\$E0E0FF' text='Button $1' size='14' butn='true' bbrd='4' outp='$2'"; }
for i in $(seq 1 "$count"); do button_options "$i" "$work/batch/$i.gif"; done > "$work/buttons.txt"
"$quillon" "text='warm the font match cache'" "outp='$work/warm.gif'"

export quillon work count
read -r process_ns process_cpu < <(measure bash -c 'for i in $(seq 1 "$count"); do
  "$quillon" "colr=navy" "back=\$E0E0FF" "text=Button $i" "size=14" "butn=true" "bbrd=4" "outp=$work/process/$i.gif"
done')
process_kib=$(peak_kib "$quillon" "$(button_options 1 "$work/one.gif")")

read -r batch_ns batch_cpu < <(measure "$quillon" --batch "$work/buttons.txt")
batch_kib=$(peak_kib "$quillon" --batch "$work/buttons.txt")
cmp -s "$work/process/$count.gif" "$work/batch/$count.gif" || echo "warning: batch and process images differ" >&2

read -r magick_ns magick_cpu < <(measure bash -c 'for i in $(seq 1 "$count"); do
  /usr/bin/convert -background "#E0E0FF" -fill navy -font Liberation-Serif -pointsize 14 -density 96 \
    "label:Button $i" -bordercolor "#E0E0FF" -border 10 -raise 4 "$work/magick/$i.gif"
done')
magick_kib=$(peak_kib /usr/bin/convert -background '#E0E0FF' -fill navy -font Liberation-Serif -pointsize 14 \
  -density 96 "label:Button 1" -bordercolor '#E0E0FF' -border 10 -raise 4 "$work/m.gif")

echo "$count buttons; per image: wall and CPU time; peak memory of one process (of the whole batch for --batch)"
row() { printf "%-26s %9s ms %9s ms CPU %8s KiB\n" "$1" "$(per_image_ms "$2")" "$(per_image_ms "$3")" "$4"; }
row "quillon, one process each" "$process_ns" "$process_cpu" "$process_kib"
row "quillon --batch" "$batch_ns" "$batch_cpu" "$batch_kib"
row "ImageMagick, one each" "$magick_ns" "$magick_cpu" "$magick_kib"
echo "CPU per image: one process each / batch = $(ratio "$process_cpu" "$batch_cpu")x," \
  "ImageMagick / batch = $(ratio "$magick_cpu" "$batch_cpu")x," \
  "ImageMagick / one quillon process = $(ratio "$magick_cpu" "$process_cpu")x"
echo "wall per image: one process each / batch = $(ratio "$process_ns" "$batch_ns")x," \
  "ImageMagick / batch = $(ratio "$magick_ns" "$batch_ns")x"

if [[ -n $older ]]; then
  # The start of a one-image job: many runs in a row, the mean per run.
  start_run() {
    local program=$1 runs=200
    "$program" "text='Hello world'" "outp='$work/start.gif'"
    export program runs
    measure bash -c 'for _ in $(seq 1 "$runs"); do "$program" "text=Hello world" "outp=$work/start.gif"; done' |
      awk -v n="$runs" '{ printf "%.3f %.3f\n", $1 / n / 1e6, $2 / n / 1e6 }'
  }
  read -r new_wall new_cpu < <(start_run "$quillon")
  read -r old_wall old_cpu < <(start_run "$(realpath "$older")")
  echo "one image (text='Hello world'), mean of 200 runs: older $old_wall ms ($old_cpu ms CPU)," \
    "this $new_wall ms ($new_cpu ms CPU); older / this: CPU $(ratio "$old_cpu" "$new_cpu")x," \
    "wall $(ratio "$old_wall" "$new_wall")x"
fi
