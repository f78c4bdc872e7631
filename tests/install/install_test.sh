#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed program as a user would:
# from another folder, with its manual page, completion, desktop entry and AppStream file.
# Usage: install_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
gui=$2
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/install/installed_files.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
mkdir -p "$scratch/work" "$scratch/home"
export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/.cache
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly the expected files, nothing the program does not use.
diff <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) <(installed_files "$gui") ||
  fail "installed files differ from the expected list"

cd "$scratch/work"
quillon=$prefix/bin/quillon

# A conversion gives the same bytes as the program in the build folder.
"$quillon" colr='navy' back='$E0E0FF' text='Installed' butn='true' outp='installed.gif' ||
  fail "the installed program failed to convert"
"$build/quillon" colr='navy' back='$E0E0FF' text='Installed' butn='true' outp='built.gif'
cmp -s installed.gif built.gif || fail "the installed program wrote another image than the built one"

# Without outp the image lands in the current folder, not beside the program.
"$quillon" text='Default name' || fail "conversion without outp failed"
[[ -s QuillonError.gif && $(head -c 6 QuillonError.gif) == GIF87a ]] || fail "no QuillonError.gif in the current folder"
[[ ! -e $prefix/bin/QuillonError.gif ]] || fail "QuillonError.gif written beside the program"

"$quillon" --help | grep -q "^Usage: quillon KEY='VALUE'" || fail "--help does not print the usage"
[[ $("$quillon" --version) == "Quillon v4.5" ]] || fail "--version"

# The manual page renders without a single groff warning and says what it must.
page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/quillon.1" 2>"$scratch/man.err")
[[ ! -s $scratch/man.err ]] || fail "man warnings: $(cat "$scratch/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
  grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
done

# The completion offers the option keys and the colour names.
completion=$prefix/share/bash-completion/completions/quillon
words=$(bash -c 'source "$1"; COMP_WORDS=(quillon co); COMP_CWORD=1; _quillon 2>/dev/null; echo "${COMPREPLY[*]}"
                 COMP_WORDS=(quillon back=ye); _quillon 2>/dev/null; echo "${COMPREPLY[*]}"' _ "$completion")
[[ $words == $'colr=\nback=yellow' ]] || fail "completion gave: $words"

# Desktop integration files pass the freedesktop validators (when they are installed).
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$source_dir/dist/com.holmvane.Quillon.desktop" 2>&1) || fail "desktop entry: $out"
  [[ -z $out ]] || fail "desktop entry: $out"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  for file in "$prefix/share/metainfo/com.holmvane.Quillon.metainfo.xml" "$build/dist/gui/com.holmvane.Quillon.metainfo.xml"; do
    appstreamcli validate --no-net "$file" >"$scratch/as.out" 2>&1 || fail "metainfo $file: $(cat "$scratch/as.out")"
  done
else
  echo "appstreamcli not installed: metainfo not validated"
fi
echo "install test passed"
