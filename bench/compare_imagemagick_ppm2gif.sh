#!/usr/bin/env bash
# Converts one photo-like PPM to a 256-colour GIF with ppm2gif (method 7, "Quantize") and with
# ImageMagick, side by side, and prints the elapsed time and peak memory of each and their ratios.
#   bench/compare_imagemagick_ppm2gif.sh [BUILD_DIR] [IN.ppm] [RUNS]
# Without IN.ppm a 2048 x 2048 picture (plasma noise, a gradient, flat and shaded shapes) is made.
# Each tool runs RUNS times (default 3); the best time and the highest peak are reported.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
input=${2:-}
runs=${3:-3}
ppm2gif="$build/tools/ppm2gif"
convert=/usr/bin/convert
[[ -x $ppm2gif ]] || { echo "no $ppm2gif: build first" >&2; exit 1; }
[[ -x $convert ]] || { echo "no $convert: install imagemagick" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z $input ]]; then
  input=$work/photo.ppm
  "$convert" -seed 7 -size 2048x2048 plasma:fractal \
    \( -size 2048x2048 gradient:navy-orange \) -compose blend -define compose:args=60 -composite \
    -fill '#f0f0eb' -draw 'rectangle 1200,1300 1800,1500' \
    -fill '#c04020' -draw 'circle 700,900 700,1200' \
    -depth 8 "$input"
fi

# Prints "seconds kilobytes" of the best run (least time) and the highest peak.
measure() {
  local best_time="" peak=0 line t m
  for ((i = 0; i < runs; i++)); do
    line=$(/usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1)
    read -r t m <<<"$line"
    if [[ -z $best_time ]] || awk -v a="$t" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then best_time=$t; fi
    (( m > peak )) && peak=$m
  done
  echo "$best_time $peak"
}

read -r q_time q_mem < <(measure "$ppm2gif" --method 7 "$input" "$work/quillon.gif")
read -r m_time m_mem < <(measure "$convert" "$input" -dither None -colors 256 "$work/magick.gif")

printf 'input            %s (%s bytes)\n' "$input" "$(stat -c %s "$input")"
printf '%-16s %8s s %10s KiB   %s bytes\n' "ppm2gif -m 7" "$q_time" "$q_mem" "$(stat -c %s "$work/quillon.gif")"
printf '%-16s %8s s %10s KiB   %s bytes\n' "ImageMagick" "$m_time" "$m_mem" "$(stat -c %s "$work/magick.gif")"
awk -v qt="$q_time" -v mt="$m_time" -v qm="$q_mem" -v mm="$m_mem" 'BEGIN {
  printf "speed-up         %.2fx faster than ImageMagick (goal: at least 3x)\n", (qt > 0 ? mt / qt : 0)
  printf "peak memory      %.2f of ImageMagick (goal: at most 0.50)\n", qm / mm
}'
