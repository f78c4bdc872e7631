#!/usr/bin/env bash
# Runs the real program on an Xvfb display, opens every window by clicking its buttons as a user
# would, and saves a PNG of each window into docs/screenshots/.
#   scripts/screenshots.sh [BUILD_DIR]     (a build configured with -DQUILLON_GUI=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -x $build/quillon ]] || { echo "build $build/quillon first (cmake -DQUILLON_GUI=ON)" >&2; exit 1; }
for helper in preview_player dark_windows; do
  [[ -x $build/bench/$helper ]] || { echo "build $build/bench/$helper first" >&2; exit 1; }
done
QUILLON_GUI=ON ./scripts/setup.sh
mkdir -p docs/screenshots

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
# A home folder of a few ordinary folders, one of them holding a stand-in updater, for the browse dialog.
home="$config/home"
for folder in Applications Books Desktop Documents Downloads Music Notes Pictures Projects Public Templates Videos Work; do
  mkdir -p "$home/$folder"
done
mkdir -p "$home/Applications/Ombrel Updater"
printf '#!/bin/sh\n' > "$home/Applications/Ombrel Updater/Renewdesk"
chmod +x "$home/Applications/Ombrel Updater/Renewdesk"
export program="$build/quillon" player="$build/bench/preview_player" dark="$build/bench/dark_windows" frames="$config" out=docs/screenshots XDG_CONFIG_HOME="$config" HOME="$home"

xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  set -euo pipefail
  window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  # Clicks at x,y inside a window.
  click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
  snap() { sleep 0.4; import -window "$1" "$out/$2"; echo "wrote $out/$2"; }

  "$program" &
  pid=$!
  main=$(window "^Quillon v")
  click "$main" 100 340                          # into the text box
  xdotool type --delay 20 "Hello, Quillon!"
  snap "$main" main-window.png

  click "$main" 44 426                           # Preview
  preview=$(window "^Gif Preview$")
  sleep 0.4                                      # the window fits itself to the picture after 200 ms
  snap "$preview" preview-window.png

  click "$main" 130 426                          # Command Line
  commandline=$(window "^Command Line Preview$")
  snap "$commandline" command-line-window.png
  click "$commandline" 290 144                   # its Close

  click "$main" 367 272                          # Help on colour reduction?
  help=$(window "^Help$")
  snap "$help" colour-reduction-help.png
  click "$help" 210 308                          # its Close

  click "$main" 332 426                          # About...
  about=$(window "^About$")
  snap "$about" about-window.png

  click "$about" 184 283                         # Check for Upgrade...
  question=$(window "^Quillon$")
  keys() { xdotool windowfocus --sync "$1"; shift; xdotool key "$@"; sleep 0.3; }
  keys "$question" Return                        # Yes, it is installed
  browse=$(window "^Browse For Folder$")
  keys "$browse" Down Right; sleep 1             # the home folder (below /), opened
  keys "$browse" Down Right; sleep 1             # Applications, opened
  keys "$browse" Down                            # Ombrel Updater: found
  snap "$browse" browse-for-folder.png
  click "$browse" 203 354                        # its Cancel
  download=$(window "^Quillon$")
  keys "$download" Escape                        # no download
  click "$about" 185 330                         # its Close

  # A preview that has to do without its background picture says so under the picture.
  xdotool windowraise "$main"; xdotool windowfocus --sync "$main"; sleep 1
  click "$main" 163 102                          # Use background image
  click "$main" 250 128                          # into the picture name
  xdotool type --delay 20 "$HOME/Pictures/missing.bmp"
  click "$main" 44 426                           # Preview
  sleep 1
  snap "$preview" preview-warning.png

  click "$main" 410 426                          # Close: stores the settings and ends the program
  wait "$pid"

  # A long job, in a fresh start: the gauge follows it beside the Cancel button; Escape stops it.
  XDG_CONFIG_HOME="$XDG_CONFIG_HOME/long" "$program" &
  pid=$!
  main=$(window "^Quillon v")
  sleep 1
  xdotool mousemove --window "$main" 180 162 click --repeat 3 1; xdotool type "120"  # the size
  click "$main" 12 226                           # Buttonize
  xdotool mousemove --window "$main" 30 268 click --repeat 3 1; xdotool type "400"   # the bevel width
  click "$main" 100 340                          # into the text box
  for i in $(seq 40); do xdotool type "Line $i of a long preview"; xdotool key Return; done
  click "$main" 44 426                           # Preview
  snap "$main" main-window-long-preview.png
  xdotool key Escape
  sleep 1
  xdotool windowraise "$main"; sleep 0.3         # over the preview, had the job ended first
  click "$main" 410 426                          # Close
  wait "$pid"

  # The animation row: a typed-out text, as stored from an earlier session, previewed.
  mkdir -p "$XDG_CONFIG_HOME/anim/quillon"
  printf "%s" "{\"Software\\\\Holmvane\\\\Quillon\\\\Settings\": {\"SV_Text\": \"Hello, Quillon!\", \"SV_Anim\": \"type\", \"SV_Dely\": \"8\", \"SV_Loop\": \"3\", \"SV_Just\": \"center\"}}" \
    > "$XDG_CONFIG_HOME/anim/quillon/settings.json"
  XDG_CONFIG_HOME="$XDG_CONFIG_HOME/anim" "$program" &
  pid=$!
  main=$(window "^Quillon v")
  click "$main" 44 426                           # Preview
  preview=$(window "^Gif Preview$")
  sleep 1
  snap "$main" main-window-animation.png
  click "$main" 130 426                          # Command Line
  commandline=$(window "^Command Line Preview$")
  snap "$commandline" command-line-animation.png
  click "$commandline" 290 144                   # its Close
  click "$main" 410 426                          # Close
  wait "$pid"

  # Under a dark palette.
  XDG_CONFIG_HOME="$XDG_CONFIG_HOME/dark" "$dark" 10 &
  pid=$!
  main=$(window "^Quillon v")
  sleep 1                                        # the whole window painted
  snap "$main" main-window-dark.png
  about=$(window "^About$")                      # shown a few seconds later
  snap "$about" about-window-dark.png
  wait "$pid"

  # The same window for a German desktop session, from fresh settings as the first shot.
  XDG_CONFIG_HOME="$XDG_CONFIG_HOME/de" LANG=de_DE.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$program" &
  pid=$!
  main=$(window "^Quillon v")
  click "$main" 100 340
  xdotool type --delay 20 "Hallo, Quillon!"
  snap "$main" main-window-de.png
  click "$main" 410 426
  wait "$pid"

  # The typed example playing in the preview window: early, halfway and written out.
  "$player" docs/examples/typing.gif 6 &
  pid=$!
  preview=$(window "^Gif Preview$")
  for at in 1 2 3; do
    sleep 0.75
    import -window "$preview" "$frames/typing-$at.png"
  done
  wait "$pid"
'
# The German window at twice the size, on a screen large enough for it.
XDG_CONFIG_HOME="$config/de2x" xvfb-run -a -s "-screen 0 2048x1536x24 -dpi 192" bash -c '
  set -euo pipefail
  window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  QT_SCALE_FACTOR=2 LANG=de_DE.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$program" &
  pid=$!
  main=$(window "^Quillon v")
  xdotool mousemove --window "$main" 200 680 click 1; sleep 0.3
  xdotool type --delay 20 "Hallo, Quillon!"
  sleep 0.5; import -window "$main" "$out/main-window-de-2x.png"; echo "wrote $out/main-window-de-2x.png"
  xdotool mousemove --window "$main" 820 852 click 1
  wait "$pid"
'
# English and German side by side.
/usr/bin/convert docs/screenshots/main-window.png -bordercolor white -border 8 \
  docs/screenshots/main-window-de.png +append docs/screenshots/main-window-en-de.png
echo "wrote docs/screenshots/main-window-en-de.png"
# The three moments of the animation side by side.
/usr/bin/convert "$config"/typing-1.png "$config"/typing-2.png "$config"/typing-3.png -bordercolor white -border 8 \
  +append docs/screenshots/preview-animation.png
echo "wrote docs/screenshots/preview-animation.png"
