#!/usr/bin/env bash
# The layer check lets each folder include what CONTRIBUTING.md's layer picture allows and refuses
# a header from above, in quotes or in angle brackets. Run on a small tree of its own.
# Usage: layer_check_test.sh
set -euo pipefail
check=$(realpath "$(dirname "$0")/../../cmake/CheckLayers.cmake")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# One file in each folder, including only what it may.
write() { mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "${@:2}" >"$tree/$1"; }
write platform/core/Stream.h '#include <sys/stat.h>'
write platform/image/Bitmap.h '#include "platform/core/Stream.h"'
write platform/text/InstalledFonts.h '#include <fontconfig/fontconfig.h>' '#include "platform/image/Bitmap.h"'
write platform/shell/Folders.h '#include "platform/core/Stream.h"'
write reduce/Octree.h '#include <platform/image/Bitmap.h>'
write gif/GIFImage.h '#include "reduce/Octree.h"'
write engine/Job.h '#include "gif/GIFImage.h"' '#include "platform/text/InstalledFonts.h"'
write ui/TFontComboBox.cpp '#include "engine/Job.h"' '#include "platform/text/InstalledFonts.h"' '#include "platform/shell/Folders.h"'
write app/Main.cpp '#include "ui/TFontComboBox.h"'
write tools/gifdump.cpp '#include <engine/Job.h>'

failed=0
run() { cmake -DSOURCE_DIR="$tree" -P "$check" >"$tree/check.out" 2>&1; }
if ! run; then echo "FAIL: the allowed includes were refused:"; cat "$tree/check.out"; failed=1; fi

# Each plant is a back-edge; the check must name the file and refuse the tree.
plants=(
  'gif/GIFImage.h|#include "engine/Job.h"'
  'gif/GIFImage.h|#include <engine/Job.h>'
  'reduce/Octree.h|#  include  <gif/GIFImage.h>'
  'platform/text/InstalledFonts.h|#include <ui/TFontComboBox.cpp>'
  'reduce/Octree.h|#include "platform/text/InstalledFonts.h"'
  'engine/Job.h|#include <platform/shell/Folders.h>'
  'tools/gifdump.cpp|#include "app/Main.cpp"'
)
for plant in "${plants[@]}"; do
  file=${plant%%|*} line=${plant#*|}
  cp "$tree/$file" "$tree/saved"
  printf '%s\n' "$line" >>"$tree/$file"
  if run; then
    echo "FAIL: $file with '$line' passed the check"; failed=1
  elif ! grep -qF "$file:" "$tree/check.out"; then
    echo "FAIL: the check refused '$line' without naming $file:"; cat "$tree/check.out"; failed=1
  fi
  mv "$tree/saved" "$tree/$file"
done
exit $failed
