#!/usr/bin/env bash
# Text fitted to a box: quillon's fitb against the same text at a fixed size (the size the fit
# chooses, wrapped to the same width: the same image but for its blank margins), and
# ImageMagick's caption: best fit (no pointsize) against its caption: at that size, on the same
# boxes and texts. The fixed size is found here by a search of our own over wrapped images (the
# largest whose image fits the box). Prints the mean wall time of each and the ratios
# fitted/fixed; quillon's should stay at most 1.5x.
#   usage: bench/compare_imagemagick_caption.sh [path/to/quillon] [runs]
set -euo pipefail
quillon=${1:-build/quillon}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mean wall time in milliseconds (one decimal) of $runs runs of the command.
wall_ms() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq 1 "$runs"); do "$@" > /dev/null 2>&1; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.1f", ns / n / 1000000 }'
}
# The largest size at which the text wrapped to width - 20 makes an image within the box.
fixed_size() {
  local text=$1 width=$2 height=$3 good=1 bad=$(($3 + 1)) middle size
  while ((bad - good > 1)); do
    middle=$(((good + bad) / 2))
    rm -f "$work/probe.gif"
    # An image too large for a GIF is refused, and so does not fit either.
    "$quillon" "colr='white'" "back='black'" "font='DejaVu Sans'" "text='$text'" "size='$middle'" \
      "wrap='$((width - 20))'" "outp='$work/probe.gif'" >/dev/null 2>&1 || true
    size=$(/usr/bin/identify -format '%w %h' "$work/probe.gif" 2>/dev/null || echo "$((width + 1)) 0")
    if ((${size% *} <= width && ${size#* } <= height)); then good=$middle; else bad=$middle; fi
  done
  echo "$good"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) b = 1; printf "%.2f", a / b }'; }

short="Sale today: everything must go"
medium="The quick brown fox jumps over the lazy dog while the cat watches from the window sill"
long=$(for _ in 1 2 3 4 5 6; do printf '%s ' "$medium"; done)

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); mean of $runs runs each"
printf "%-8s %-7s %4s | %10s %10s %6s | %10s %10s %6s\n" box text size "q fitted" "q fixed" ratio "im fitted" "im fixed" ratio
for box in 240x80 320x240 600x100 160x400; do
  width=${box%x*}
  height=${box#*x}
  for name in short medium long; do
    text=${!name}
    points=$(fixed_size "$text" "$width" "$height")
    q_fit=$(wall_ms "$quillon" "colr='white'" "back='black'" "font='DejaVu Sans'" "text='$text'" "fitb='$box'" \
      "outp='$work/q_fit.gif'")
    q_fixed=$(wall_ms "$quillon" "colr='white'" "back='black'" "font='DejaVu Sans'" "text='$text'" "size='$points'" \
      "wrap='$((width - 20))'" "outp='$work/q_fixed.gif'")
    m_fit=$(wall_ms /usr/bin/convert -size "$box" -background black -fill white -font DejaVu-Sans \
      "caption:$text" "$work/m_fit.gif")
    m_fixed=$(wall_ms /usr/bin/convert -size "$((width - 20))x" -background black -fill white -font DejaVu-Sans \
      -pointsize "$points" -density 96 "caption:$text" "$work/m_fixed.gif")
    printf "%-8s %-7s %4s | %8s ms %8s ms %5sx | %8s ms %8s ms %5sx\n" "$box" "$name" "$points" "$q_fit" "$q_fixed" \
      "$(ratio "$q_fit" "$q_fixed")" "$m_fit" "$m_fixed" "$(ratio "$m_fit" "$m_fixed")"
  done
done
