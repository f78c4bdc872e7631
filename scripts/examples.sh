#!/usr/bin/env bash
# Makes the README's example images: every "quillon" line below is also a row of the README's
# examples table, word for word, and tests/docs/examples_test.sh compares a fresh run with the
# committed images byte for byte. After a change of output, remake them with this script.
#   scripts/examples.sh [PROGRAM [FOLDER]]    (default: build/quillon into docs/examples)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/quillon}")
out=${2:-$root/docs/examples}
[[ -x $program ]] || { echo "examples: no program at $program; build it first" >&2; exit 1; }
mkdir -p "$out"
out=$(realpath "$out")
# The text file of the centred example lives beside the images.
[[ $out -ef $root/docs/examples ]] || cp "$root/docs/examples/lines.txt" "$out/"
cd "$out"
quillon() { "$program" "$@"; }

quillon colr='red' back='white' text='Hello' outp='hello.gif'
quillon colr='navy' back='$E0E0FF' text='Hello, Quillon!' font='Times New Roman' size='24' bold='true' butn='true' bbrd='6' outp='button.gif'
quillon colr='white' back='$205080' text='Pressed' font='Liberation Sans' size='18' butn='true' prsd='true' bbrd='4' outp='pressed.gif'
quillon colr='maroon' back='yellow' file='lines.txt' just='center' ital='true' size='16' bord='12' outp='centered.gif'
quillon colr='green' back='white' text='courier, underlined' font='courier' undr='true' size='14' tran='true' outp='transparent.gif'
quillon colr='white' back='$205080' font='Liberation Sans' text='Text that fits its box, at the largest size that does' fitb='240x80' just='center' outp='fitted.gif'
quillon colr='yellow' back='white' font='DejaVu Sans' size='28' bold='true' text='Outlined' outl='3' ocol='navy' shdw='3,3' scol='grey' outp='outlined.gif'
quillon colr='white' back='fuchsia' font='DejaVu Sans' size='28' text='For a dark page' tran='true' mtte='black' outp='matte.gif'
quillon colr='navy' back='$F0F0E0' font='Liberation Sans' size='20' text='Hello, animated world!' anim='type' outp='typing.gif'
