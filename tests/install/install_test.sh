#!/usr/bin/env bash
# Installs the build into temporary prefixes, once per install component (the program with its
# settings window, the headless one, the library and its development files), and uses each
# installed program as a user would: from another folder, with its manual page, completions,
# desktop entry and AppStream file.
# Usage: install_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
gui=$2
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/install/installed_files.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/work" "$scratch/home"
export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/.cache
fail() { echo "FAIL: $*" >&2; exit 1; }

# A plain installation is the build's own program: the windowed one when the build has windows.
# The Python module is built where pybind11 is installed.
python=false
[[ -e $build/python/quillon.pyi ]] && python=true
default_component=headless
[[ $gui == ON ]] && default_component=windows
cmake --install "$build" --prefix "$scratch/default" >/dev/null
diff <(cd "$scratch/default" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) \
     <({ installed_files "$default_component"; library_files all; $python && python_files; } | LC_ALL=C sort) ||
  fail "a plain installation differs from the $default_component and library files"
library_components="library development"
$python && library_components+=" python"
for component in $library_components; do
  cmake --install "$build" --prefix "$scratch/$component" --component "$component" >/dev/null
  diff <(cd "$scratch/$component" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) \
       <(if [[ $component == python ]]; then python_files; else library_files "$component"; fi) || fail "the installed $component files differ from the expected list"
done

cd "$scratch/work"
for component in $(built_components "$gui"); do
  prefix=$scratch/$component
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
  diff <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) <(installed_files "$component") ||
    fail "the installed $component files differ from the expected list"
  quillon=$prefix/bin/quillon

  # A conversion gives the same bytes as the program in the build folder: both programs share
  # the engine, whether or not they have the windows.
  rm -f ./*.gif
  "$quillon" colr='navy' back='$E0E0FF' text='Installed' butn='true' outp='installed.gif' ||
    fail "the installed $component program failed to convert"
  "$build/quillon" colr='navy' back='$E0E0FF' text='Installed' butn='true' outp='built.gif'
  cmp -s installed.gif built.gif || fail "the installed $component program wrote another image than the built one"

  # Without outp the image lands in the current folder, not beside the program.
  "$quillon" text='Default name' || fail "conversion without outp failed"
  [[ -s QuillonError.gif && $(head -c 6 QuillonError.gif) == GIF87a ]] || fail "no QuillonError.gif in the current folder"
  [[ ! -e $prefix/bin/QuillonError.gif ]] || fail "QuillonError.gif written beside the program"

  # Into a file first: grep -q stops reading at the match, and the rest of the help would then
  # meet a closed pipe.
  "$quillon" --help >help.txt || fail "--help failed"
  grep -q "^Usage: quillon KEY='VALUE'" help.txt || fail "--help does not print the usage"
  [[ $("$quillon" --version) == "Quillon v4.5" ]] || fail "--version"

  # Neither program links Qt; the headless one says so when started without options, the
  # windowed one finds its window module, which links Qt's widgets, and gets as far as the
  # missing display.
  needed=$(objdump -p "$quillon" | awk '/NEEDED/ {print $2}')
  ! grep -q '^libQt' <<<"$needed" || fail "the $component program links Qt: $needed"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quillon" </dev/null >/dev/null 2>"$scratch/err" || status=$?
  if [[ $component == headless ]]; then
    [[ $status -eq 2 ]] || fail "the headless program without options exited with $status"
    grep -q "no settings window" "$scratch/err" || fail "the headless program without options said: $(cat "$scratch/err")"
  else
    module_needed=$(objdump -p "$prefix"/lib/*/quillon/quillon-window.so | awk '/NEEDED/ {print $2}')
    grep -q '^libQt6Widgets' <<<"$module_needed" || fail "the window module does not link Qt's widgets: $module_needed"
    [[ $status -eq 3 ]] || fail "the windowed program without a display exited with $status"
    grep -q "no display could be opened" "$scratch/err" || fail "the windowed program without a display said: $(cat "$scratch/err")"
  fi

  # The manual page renders from its compressed file without a single groff warning.
  page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/quillon.1.gz" 2>"$scratch/man.err")
  [[ ! -s $scratch/man.err ]] || fail "man warnings: $(cat "$scratch/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
  done
  doc=$prefix/share/doc/$(package_of "$component")
  [[ $(gzip -dc "$doc/changelog.gz" | head -1) == "quillon (4.5) "* ]] || fail "the changelog does not start with this version"
  # The copyright file in its machine-readable form, quoting the licence word for word.
  if /usr/bin/python3 -c 'import debian.copyright' 2>/dev/null; then
    /usr/bin/python3 "$source_dir/tests/install/check_copyright.py" "$doc/copyright" "$source_dir/LICENSE" ||
      fail "the copyright file of $component"
  else
    echo "SKIP copyright file check: python3-debian is not installed"
  fi
done

"$source_dir/tests/install/completion_test.sh" "$scratch/default"

# Desktop integration files pass the freedesktop validators (when they are installed).
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$source_dir/dist/com.holmvane.Quillon.desktop" 2>&1) || fail "desktop entry: $out"
  [[ -z $out ]] || fail "desktop entry: $out"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  for file in "$build"/dist/windows/*.metainfo.xml "$build"/dist/headless/*.metainfo.xml; do
    appstreamcli validate --no-net "$file" >"$scratch/as.out" 2>&1 || fail "metainfo $file: $(cat "$scratch/as.out")"
  done
  # What each description promises matches what its package holds.
  grep -q 'type="console-application"' "$build"/dist/headless/*.metainfo.xml || fail "headless metainfo type"
  ! grep -qi 'window' "$build"/dist/headless/*.metainfo.xml || fail "the headless metainfo speaks of a window"
  grep -q 'type="desktop-application"' "$build"/dist/windows/*.metainfo.xml || fail "windowed metainfo type"
else
  echo "appstreamcli not installed: metainfo not validated"
fi
echo "install test passed"
