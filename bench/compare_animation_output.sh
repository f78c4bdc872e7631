#!/usr/bin/env bash
# Two builds give the same animated GIFs byte for byte: every option string of the table below
# (typed text in several forms, and a blink and a scroll) is run through both programs, each in a
# process of its own, and the outputs are compared. Prints one line per case and exits non-zero
# when any differ or either program fails where the other does not.
#   usage: bench/compare_animation_output.sh path/to/older/quillon path/to/newer/quillon
set -euo pipefail
older=$(realpath "$1")
newer=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config

# A photograph-like picture (thousands of colours) and a tiny one.
/usr/bin/convert -seed 7 -size 240x80 plasma:fractal "$work/photo.png"
/usr/bin/convert -size 2x2 'xc:rgb(200,220,90)' "BMP3:$work/tiny.bmp"

crlf=$'\r\n'
long="The quick brown fox jumps over the lazy dog, then naps; 0123456789 and more."
cases=(
  "text='Hi' anim='type'"
  "text='$long' anim='type'"
  "colr='navy' back='\$F0F0E0' font='Liberation Sans' size='20' text='Hello, animated world!' anim='type'"
  "text='one${crlf}two lines${crlf}and three' anim='type'"
  "file='$work/lines.txt' just='center' anim='type' colr='maroon' back='yellow'"
  "file='$work/lines.txt' just='right' anim='type' size='16' bord='0'"
  "text='שלום עולם' anim='type' size='18'"
  "text='مرحبا بالعالم' anim='type' size='18'"
  "text='abc שלום def' anim='type'"
  "text='Hi 😀 👍🏽 🇫🇷 ok' anim='type' size='24' colr='red' back='white'"
  "text='Hi 😀 👍🏽 🇫🇷 see through' anim='type' size='24' tran='true'"
  "text='Photo, see through' anim='type' size='24' tran='true' bimg='$work/photo.png'"
  "text='Café noël' anim='type' ital='true' undr='true'"
  "text='Photo background' anim='type' bimg='$work/photo.png' size='20'"
  "text='Tiny background' anim='type' bimg='$work/tiny.bmp'"
  "text='Raised' anim='type' butn='true' bbrd='6' back='\$C0C0C0'"
  "text='Pressed' anim='type' butn='true' prsd='true' bbrd='3' bold='true'"
  "text='See through' anim='type' tran='true' colr='green' back='white'"
  "text='See through on a button' anim='type' tran='true' butn='true'"
  "text='gjpqy under' anim='type' undr='true' bord='0' size='30'"
  "text='Timing' anim='type' dely='3' hold='50' loop='2'"
  "text='Blink' anim='blink' tran='true'"
  "text='Scroll along' anim='scroll' butn='true'"
)
printf 'First line, short\r\nthe second one is longer\r\n\r\nafter an empty line: jumpy\r\n' > "$work/lines.txt"

status=0
for i in "${!cases[@]}"; do
  options=${cases[$i]}
  "$older" "$options outp='$work/old.gif'" >/dev/null 2>"$work/old.err" && old=0 || old=$?
  "$newer" "$options outp='$work/new.gif'" >/dev/null 2>"$work/new.err" && new=0 || new=$?
  if [[ $old != "$new" ]]; then
    echo "DIFFERENT EXIT $old/$new: $options"
    status=1
  elif ! cmp -s "$work/old.err" "$work/new.err"; then
    # A new warning is no change of the image: say so, and still compare the bytes.
    echo "different messages ($(tr '\n' ' ' <"$work/new.err")): $options"
    cmp -s "$work/old.gif" "$work/new.gif" || { echo "DIFFERENT: $options"; status=1; }
  elif [[ $old != 0 ]]; then
    echo "both fail ($old): $options"
  elif cmp -s "$work/old.gif" "$work/new.gif"; then
    echo "same $(stat -c %s "$work/new.gif") bytes: $options"
  else
    echo "DIFFERENT: $options"
    status=1
  fi
  rm -f "$work/old.gif" "$work/new.gif"
done
exit $status
