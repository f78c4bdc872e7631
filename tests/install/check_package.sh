#!/usr/bin/env bash
# Checks one Quillon Debian package with dpkg-deb and lintian: its fields, its file list (exactly
# the files an installation holds, under /usr), its relations to the other package and its
# dependencies (the shared libraries the program loads, found by dpkg-shlibdeps, and the fonts it
# names).
# Usage: check_package.sh PACKAGE.deb COMPONENT(windows|headless)
set -euo pipefail
deb=$1
component=$2
source "$(dirname "$0")/package_fields.sh"

package=$(package_of "$component")
other=quillon
[[ $package == quillon ]] && other=quillon-cli
check_identity "$package"
# Both packages install /usr/bin/quillon: only one may be installed, and either takes over.
names "$(field Conflicts)" "$other" || fail "does not conflict with $other"
names "$(field Replaces)" "$other" || fail "does not replace $other"

diff <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort) \
     <(installed_files "$component") || fail "package files differ from the expected list"

depends=$(field Depends)
echo "$package Depends: $depends"
# One entry per library the program needs at run time, whatever the distribution calls it.
for library in libc6 libfontconfig1 libfreetype6 'libharfbuzz0b' 'libfribidi0' 'libpng16-16' 'libjpeg62-turbo' fonts-liberation2; do
  names "$depends" "$library" || fail "no dependency on $library"
done
names "$(field Recommends)" fonts-noto-color-emoji || fail "does not recommend fonts-noto-color-emoji"
if [[ $component == windows ]]; then
  names "$depends" 'libqt6widgets6' || fail "no dependency on Qt's widgets"
  names "$(field Recommends)" qt6-wayland || fail "does not recommend qt6-wayland"
else
  ! grep -qi 'qt' <<<"$depends $(field Recommends 2>/dev/null || true)" || fail "the headless package needs Qt"
fi
# Every shared library the program and the window module load is covered by a dependency.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
objects=("$tmp/usr/bin/quillon")
[[ $component == windows ]] && objects+=("$tmp"/usr/lib/*/quillon/quillon-window.so)
# The program links the C++ runtime into itself and no Qt: only the window module, beside Qt,
# loads the shared runtime.
! objdump -p "$tmp/usr/bin/quillon" | grep -Eq 'NEEDED +(libstdc\+\+|libQt)' || fail "the program links libstdc++ or Qt"
while read -r path; do
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | cut -d: -f1) || true
  [[ -z $owner ]] && owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
  [[ -n $owner ]] || fail "no package owns $path"
  names "$depends" "$owner" || fail "$path (from $owner) is loaded but not a dependency"
done < <(for object in "${objects[@]}"; do objdump -p "$object"; done | awk '/NEEDED/ {print $2}' | sort -u | while read -r lib; do
          ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ {print $NF; exit}'; done)

lintian_check "$deb"
echo "package check passed: $deb"
