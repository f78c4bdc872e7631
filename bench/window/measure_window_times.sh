#!/usr/bin/env bash
# Start-up to the settings window's first paint, Preview to the preview window showing a one-line
# text, and a keystroke in the text box to the open preview window showing the new picture, on an
# Xvfb display. Prints every run and the median of each.
#   bench/window/measure_window_times.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-15}
program="$build/bench/window_times"
[[ -x $program ]] || { echo "build $program first (cmake -DQUILLON_GUI=ON)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export program runs work XDG_CONFIG_HOME="$work/config"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$program" startup "$(date +%s%N)" >/dev/null  # one run to warm the file cache
  for ((i = 0; i < runs; i++)); do "$program" startup "$(date +%s%N)"; done >"$work/startup"
  "$program" preview "$runs" >"$work/preview"
  "$program" follow "$runs" >"$work/follow"
'

# The median of column $2 (default 1) of file $1.
median() { awk -v c="${2:-1}" '{ print $c }' "$1" | sort -n |
  awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "start-up to first paint, ms: $(cut -d' ' -f1 "$work/startup" | paste -sd' ')"
echo "  median $(median "$work/startup") ms wall, $(median "$work/startup" 2) ms processor time, over $runs runs"
echo "Preview to image shown, ms: $(paste -sd' ' "$work/preview")"
echo "  median $(median "$work/preview") ms over $runs runs"
echo "change of text to new picture (preview window open), ms: $(paste -sd' ' "$work/follow")"
echo "  median $(median "$work/follow") ms over $runs runs"
