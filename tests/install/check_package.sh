#!/usr/bin/env bash
# Checks a Quillon Debian package with dpkg-deb: its fields, its file list (exactly the files an
# installation holds, under /usr) and its dependencies (the shared libraries the program loads,
# found by dpkg-shlibdeps, and the fonts it names).
# Usage: check_package.sh PACKAGE.deb GUI(ON|OFF)
set -euo pipefail
deb=$1
gui=$2
source "$(dirname "$0")/installed_files.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $(dpkg-deb -f "$deb" Package) == quillon ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == 4.5* ]] || fail "version $(dpkg-deb -f "$deb" Version)"
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture"

diff <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort) \
     <(installed_files "$gui") || fail "package files differ from the expected list"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One entry per library the program needs at run time, whatever the distribution calls it.
for library in libc6 libfontconfig1 libfreetype6 'libharfbuzz0b' 'libfribidi0' 'libstb0' fonts-liberation2; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "no dependency on $library"
done
# The C++ runtime is linked into the program: depending on it would be a leftover.
! grep -q "libstdc++" <<<"$depends" || fail "depends on libstdc++ although the program links it statically"
# Every shared library the program loads is covered by a dependency.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
while read -r path; do
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | cut -d: -f1) || true
  [[ -z $owner ]] && owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
  [[ -n $owner ]] || fail "no package owns $path"
  grep -Eq "(^|, )$owner( |,|$)" <<<"$depends" || fail "$path (from $owner) is loaded but not a dependency"
done < <(objdump -p "$tmp/usr/bin/quillon" | awk '/NEEDED/ {print $2}' | while read -r lib; do
          ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ {print $NF; exit}'; done)
echo "package check passed: $deb"
