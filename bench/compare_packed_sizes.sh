#!/usr/bin/env bash
# Bytes of the plain output, of pack='true', of `gifsicle -O3` and `gifsicle -O3 --colors 32` made
# from the plain output, each with the peak signal-to-noise ratio of its worst frame against the
# plain output (bench/gif_psnr.py, Pillow), over texts and animations of every kind; then loss='N'
# against `gifsicle --lossy=N` at a few levels. The goal: pack no larger than gifsicle's 32 colours
# on every case, at 45 dB or better. The last column of the first table says which cases meet it.
# Where gifsicle's 32 colours fall below 45 dB, the columns "45dB" say how many colours (--colors,
# raised one at a time) and bytes it needs to reach 45 dB, for a comparison at equal quality.
#   usage: bench/compare_packed_sizes.sh [path/to/quillon]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
here=$(dirname "$(realpath "$0")")
command -v gifsicle > /dev/null || { echo "gifsicle is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config

/usr/bin/convert -size 160x50 gradient:'#204080-#F0C060' "BMP3:$work/ramp.bmp"
text="colr='navy' back='\$F0F0E0' font='Liberation Sans' size='20' text='Hello, animated world!'"
names=(plain bold transparent bevel picture emoji type scroll blink)
cases=(
  "$text"
  "$text bold='true'"
  "colr='green' back='white' font='courier' undr='true' size='14' tran='true' text='courier, underlined'"
  "$text butn='true' bbrd='6'"
  "colr='black' back='white' font='Liberation Sans' size='20' bimg='$work/ramp.bmp' text='On a ramp'"
  "colr='red' back='white' size='24' text='Hi 😀 👍🏽 🇫🇷 ok'"
  "$text anim='type'"
  "$text anim='scroll'"
  "$text anim='blink' tran='true'"
)

psnr() { /usr/bin/python3 "$here/gif_psnr.py" "$1" "$2"; }
atLeast45() { awk -v d="$1" 'BEGIN { exit !(d == "inf" || d >= 45) }'; }
# The fewest colours from 33 up with which gifsicle reaches 45 dB, and its bytes then.
colours45() {
  local n
  for n in $(seq 33 256); do
    gifsicle -O3 --colors "$n" "$1" -o "$work/c45.gif" 2> /dev/null
    if atLeast45 "$(psnr "$1" "$work/c45.gif")"; then echo "$n $(stat -c %s "$work/c45.gif")"; return; fi
  done
  echo "- -"
}
run() { eval "\"$quillon\" $1 outp='$2'" > /dev/null; }

status=0
printf '%-12s %8s %8s %7s %8s %7s %8s %7s %7s %8s  %s\n' case plain pack dB O3 dB O3-c32 dB 45dB-c 45dB goal
for i in "${!cases[@]}"; do
  run "${cases[$i]}" "$work/plain.gif"
  run "${cases[$i]} pack='true'" "$work/pack.gif"
  gifsicle -O3 "$work/plain.gif" -o "$work/o3.gif"
  gifsicle -O3 --colors 32 "$work/plain.gif" -o "$work/c32.gif" 2> /dev/null
  pack=$(stat -c %s "$work/pack.gif") c32=$(stat -c %s "$work/c32.gif") packdb=$(psnr "$work/plain.gif" "$work/pack.gif")
  c32db=$(psnr "$work/plain.gif" "$work/c32.gif") equal=(- -)
  atLeast45 "$c32db" || read -ra equal <<< "$(colours45 "$work/plain.gif")"
  goal=met
  if (( pack > c32 )) || ! atLeast45 "$packdb"; then goal=MISSED; status=1; fi
  printf '%-12s %8d %8d %7s %8d %7s %8d %7s %7s %8s  %s\n' "${names[$i]}" "$(stat -c %s "$work/plain.gif")" "$pack" "$packdb" \
    "$(stat -c %s "$work/o3.gif")" "$(psnr "$work/plain.gif" "$work/o3.gif")" "$c32" "$c32db" "${equal[0]}" "${equal[1]}" "$goal"
done

echo
printf '%-12s %6s %8s %7s %10s %7s\n' case level loss= dB "--lossy=" dB
for i in 0 6; do
  run "${cases[$i]}" "$work/plain.gif"
  for level in 20 40 80; do
    run "${cases[$i]} loss='$level'" "$work/ours.gif"
    gifsicle --lossy="$level" "$work/plain.gif" -o "$work/theirs.gif"
    printf '%-12s %6d %8d %7s %10d %7s\n' "${names[$i]}" "$level" "$(stat -c %s "$work/ours.gif")" \
      "$(psnr "$work/plain.gif" "$work/ours.gif")" "$(stat -c %s "$work/theirs.gif")" "$(psnr "$work/plain.gif" "$work/theirs.gif")"
  done
done
exit $status
