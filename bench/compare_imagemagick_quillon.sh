#!/usr/bin/env bash
# Runs quillon and ImageMagick's convert side by side on the same two jobs, a short button and a
# 200-line text file, and prints wall time and peak memory of each and their ratios.
#   usage: bench/compare_imagemagick_quillon.sh [path/to/quillon] [runs]
set -euo pipefail
quillon=${1:-build/quillon}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq 1 200); do
  echo "Line $i of the text file: the quick brown fox jumps over the lazy dog"
done > "$work/lines.txt"

# Mean wall time in milliseconds of $runs runs of the command.
wall_ms() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq 1 "$runs"); do "$@" > /dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000000 ))
}
# Peak resident memory in KiB of one run.
peak_kib() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) b = 1; printf "%.1f", a / b }'; }

compare() {
  local name=$1; shift
  local -a ours theirs
  local split
  for ((split = 1; split <= $#; split++)); do [[ ${!split} == "--" ]] && break; done
  ours=("${@:1:split-1}")
  theirs=("${@:split+1}")
  local q_ms m_ms q_kib m_kib
  q_ms=$(wall_ms "${ours[@]}"); m_ms=$(wall_ms "${theirs[@]}")
  q_kib=$(peak_kib "${ours[@]}"); m_kib=$(peak_kib "${theirs[@]}")
  printf "%-9s quillon %5d ms %7d KiB | convert %5d ms %7d KiB | convert/quillon: time %sx, memory %sx\n" \
    "$name" "$q_ms" "$q_kib" "$m_ms" "$m_kib" "$(ratio "$m_ms" "$q_ms")" "$(ratio "$m_kib" "$q_kib")"
}

echo "mean of $runs runs each; peak memory of one run"
compare button \
  "$quillon" "colr='red'" "back='white'" "text='Hello world'" "outp='$work/q_button.gif'" -- \
  /usr/bin/convert -font Liberation-Serif -pointsize 12 -density 96 -fill red -background white \
  "label:Hello world" "$work/m_button.gif"
# ImageMagick's label: refuses text of this many lines ("width or height exceeds limit"), so it
# draws the same text onto a canvas of the size quillon chose.
"$quillon" "colr='red'" "back='white'" "file='$work/lines.txt'" "outp='$work/q_lines.gif'"
size=$(/usr/bin/identify -format '%wx%h' "$work/q_lines.gif")
compare 200lines \
  "$quillon" "colr='red'" "back='white'" "file='$work/lines.txt'" "outp='$work/q_lines.gif'" -- \
  /usr/bin/convert -size "$size" xc:white -font Liberation-Serif -pointsize 12 -density 96 -fill red \
  -annotate +10+25 "$(cat "$work/lines.txt")" "$work/m_lines.gif"
