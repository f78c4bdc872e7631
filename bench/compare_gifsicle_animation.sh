#!/usr/bin/env bash
# Makes one animation of each kind (a countdown to a day 400 days ahead among them; plain, transparent, as a button and over a picture) and prints
# its size against what `gifsicle -O3` makes of it. Our output should leave gifsicle less than 5 %
# to take away; the last column says whether it does.
#   usage: bench/compare_gifsicle_animation.sh [path/to/quillon]
set -euo pipefail
quillon=${1:-build/quillon}
command -v gifsicle > /dev/null || { echo "gifsicle is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A picture to lay under the text: a colour ramp written by ImageMagick.
/usr/bin/convert -size 120x40 gradient:'#204080-#F0C060' "BMP3:$work/ramp.bmp"

status=0
printf '%-28s %10s %10s %8s\n' "case" "ours" "gifsicle" "saved"
deadline=$(date -u -d '+400 days' +%Y-%m-%dT%H:%M:%SZ)
for kind in blink type scroll countdown; do
  for decoration in "" "tran='true'" "butn='true'" "bimg='$work/ramp.bmp'"; do
    name="$kind ${decoration%%=*}"
    out="$work/$kind.gif"
    what=(text='Hello, animated world!')
    [[ $kind == countdown ]] && what=(untl="$deadline")
    # shellcheck disable=SC2086 # the decoration is one option or none
    "$quillon" colr='navy' back='$F0F0E0' font='Liberation Sans' size='20' \
      "${what[@]}" anim="$kind" $decoration outp="$out" > /dev/null
    gifsicle -O3 "$out" -o "$work/optimised.gif"
    ours=$(stat -c %s "$out")
    theirs=$(stat -c %s "$work/optimised.gif")
    saved=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.1f", 100 * (a - b) / a }')
    verdict=ok
    if awk -v s="$saved" 'BEGIN { exit !(s > 5) }'; then verdict=LARGE; status=1; fi
    printf '%-28s %10d %10d %7s%% %s\n' "$name" "$ours" "$theirs" "$saved" "$verdict"
  done
done
exit $status
