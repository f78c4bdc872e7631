#!/usr/bin/env bash
# Checks one of the library's Debian packages (libquillon0, libquillon-dev, python3-quillon) with
# dpkg-deb and lintian: its fields, its file list (exactly what its install component holds), its
# dependencies, and for the shared library a symbols file that lists exactly what it exports.
# Usage: check_library_package.sh PACKAGE.deb COMPONENT(library|development|python)
set -euo pipefail
deb=$1
component=$2
source "$(dirname "$0")/package_fields.sh"

package=$(library_package_of "$component")
check_identity "$package"
expected=$(if [[ $component == python ]]; then python_files; else library_files "$component"; fi)
diff <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort) <(echo "$expected") ||
  fail "package files differ from the expected list"

depends=$(field Depends)
echo "$package Depends: $depends"
case $component in
  library)
    [[ $(field Section) == libs ]] || fail "section $(field Section)"
    for library in libc6 libstdc++6 libfontconfig1 libfreetype6 libharfbuzz0b libfribidi0 libpng16-16 libjpeg62-turbo; do
      names "$depends" "$library" || fail "no dependency on $library"
    done
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    dpkg-deb -x "$deb" "$tmp"
    dpkg-deb -e "$deb" "$tmp/DEBIAN"
    [[ $(cat "$tmp/DEBIAN/triggers") == "activate-noawait ldconfig" ]] || fail "no ldconfig trigger"
    # The symbols file names every exported symbol, and nothing else.
    diff <(nm -D --defined-only "$tmp"/usr/lib/*/libquillon.so.0 | awk '{print $3}' | sed 's/@@*/@/; s/^QUILLON_0$/QUILLON_0@QUILLON_0/' | sort) \
         <(sed -n 's/^ \([^ ]*\) .*/\1/p' "$tmp/DEBIAN/symbols" | sort) || fail "the symbols file differs from the exports"
    ;;
  development)
    [[ $(field Section) == libdevel ]] || fail "section $(field Section)"
    for needed in libquillon0 libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev libpng-dev libjpeg-dev; do
      names "$depends" "$needed" || fail "no dependency on $needed"
    done
    grep -q "libquillon0 (= $(field Version))" <<<"$depends" || fail "does not depend on this very libquillon0"
    ;;
  python)
    [[ $(field Section) == python ]] || fail "section $(field Section)"
    names "$depends" libquillon0 && names "$depends" python3 || fail "no dependency on libquillon0 and python3"
    ;;
esac

lintian_check "$deb"
echo "package check passed: $deb"
