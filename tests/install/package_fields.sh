# Reading a Debian package's control fields, sourced by the package checks: $deb is the package
# file, and a failure names it.
fail() { echo "FAIL: $deb: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }
# Whether a comma-separated relation field names the package.
names() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | grep -Fxq -- "$2"; }
