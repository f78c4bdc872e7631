# What the package checks share, sourced by them: the expected file lists, the lintian check, and
# reading and checking a package's control fields. $deb is the package file; a failure names it.
source "$(dirname "${BASH_SOURCE[0]}")/installed_files.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lintian_check.sh"
fail() { echo "FAIL: $deb: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }
# Whether a comma-separated relation field names the package.
names() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | grep -Fxq -- "$2"; }
# That the package is the one named, of this version, for this machine.
check_identity() {
  [[ $(field Package) == "$1" ]] || fail "package name $(field Package)"
  [[ $(field Version) == 4.5* ]] || fail "version $(field Version)"
  [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture"
}
