#!/usr/bin/env bash
# Installs each Debian package with dpkg, converts with the installed program, removes the package
# and checks that nothing is left behind; then installs one over the other to see that each takes
# the place of the other. The library's packages are installed together, used by the C and Python
# examples, and removed. Runs as root in a private mount namespace whose /usr, /etc and /var are
# copy-on-write layers over the machine's own, thrown away at the end: the machine's package
# database and files are never changed. Without root it skips with a message.
# Usage: install_round_trip.sh PACKAGE.deb...
set -euo pipefail

if [[ ${QUILLON_IN_PRIVATE_ROOT:-} != yes ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP install round trip: dpkg needs root (run the package test as root to install and remove the packages)"
    exit 0
  fi
  if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP install round trip: no private mount namespace on this machine"
    exit 0
  fi
  debs=()
  for deb in "$@"; do debs+=("$(realpath "$deb")"); done
  exec unshare --mount --propagation private env QUILLON_IN_PRIVATE_ROOT=yes "$(realpath "$0")" "${debs[@]}"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for top in usr etc var; do
  mkdir -p "$scratch/$top.upper" "$scratch/$top.work"
  mount -t overlay overlay -o "lowerdir=/$top,upperdir=$scratch/$top.upper,workdir=$scratch/$top.work" "/$top" || {
    echo "SKIP install round trip: /$top cannot be layered (no overlay file system here)"
    exit 0
  }
done
# man-db's trigger would rebuild the whole manual index on every install and removal (minutes);
# man finds the page without it.
rm -f /var/lib/man-db/auto-update
fail() { echo "FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
mkdir -p "$scratch/work" "$scratch/home"
export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/.cache XDG_CONFIG_HOME=$scratch/home/.config

package_name() { dpkg-deb -f "$1" Package; }
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }

install_and_use() {  # PACKAGE.deb
  local name
  name=$(package_name "$1")
  dpkg -i "$1" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i $name"; }
  grep -E '^(Unpacking|Setting up|dpkg: )' "$scratch/dpkg.log" | sed 's/^/  | /' || true
  echo "installed $name: $(grep -c '' <<<"$(dpkg -L "$name")") paths; $(dpkg-query -W -f='${Package} ${Version} ${Status}' "$name")"
  (cd "$scratch/work" && rm -f ./*.gif && quillon text="Installed from $name" && test -s QuillonError.gif) ||
    fail "the program of $name did not convert"
  [[ $(command -v quillon) == /usr/bin/quillon ]] || fail "quillon is not /usr/bin/quillon"
  [[ $(man -w quillon) == /usr/share/man/man1/quillon.1.gz ]] || fail "man does not find the manual page of $name"
  # Without a display the windowed program gets as far as its window module, where dpkg put it.
  if [[ $name == quillon ]]; then
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM quillon </dev/null >/dev/null 2>"$scratch/err" || status=$?
    [[ $status -eq 3 ]] && grep -q "no display could be opened" "$scratch/err" ||
      fail "the installed windowed program without a display (exit $status): $(cat "$scratch/err")"
  fi
}

remove_and_check() {  # PACKAGE-NAME
  local files left
  files=$(dpkg -L "$1")
  dpkg -r "$1" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r $1"; }
  grep -E '^Removing' "$scratch/dpkg.log" | sed 's/^/  | /' || true
  left=$(while read -r path; do [[ -f $path || -L $path ]] && echo "$path"; done <<<"$files" || true)
  [[ -z $left ]] || fail "left behind after removing $1: $left"
  ! installed "$1" || fail "$1 still installed after removal"
  echo "removed $1: no file left behind"
}

# The library's packages go in together and are used as a program and a script would.
source_dir=$(realpath "$(dirname "$(realpath "$0")")/../..")
install_library_and_use() {  # PACKAGE.deb...
  local names=()
  for deb in "$@"; do names+=("$(package_name "$deb")"); done
  dpkg -i "$@" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i ${names[*]}"; }
  grep -E '^(Unpacking|Setting up|dpkg: )' "$scratch/dpkg.log" | sed 's/^/  | /' || true
  echo "installed ${names[*]}"
  rm -rf "$scratch/example" && cp -r "$source_dir/examples/c" "$scratch/example"
  make -s -C "$scratch/example" >/dev/null || fail "the C example does not build against the installed library"
  (cd "$scratch/work" && rm -f ./*.gif && "$scratch/example/render_button" "Installed C" c.gif >/dev/null) ||
    fail "the C example failed"
  if installed python3-quillon; then
    (cd "$scratch/work" && /usr/bin/python3 "$source_dir/examples/python/render_button.py" "Installed C" python.gif >/dev/null) ||
      fail "the Python example failed"
    cmp -s "$scratch/work/c.gif" "$scratch/work/python.gif" || fail "the C and Python examples made different buttons"
  fi
  [[ $(head -c 6 "$scratch/work/c.gif") == GIF8* ]] || fail "the C example wrote no GIF"
  for ((i = ${#names[@]} - 1; i >= 0; i--)); do remove_and_check "${names[i]}"; done
}

programs=() libraries=()
for deb in "$@"; do
  case $(package_name "$deb") in
    quillon|quillon-cli) programs+=("$deb") ;;
    *) libraries+=("$deb") ;;
  esac
done
for deb in "${programs[@]}"; do
  install_and_use "$deb"
  remove_and_check "$(package_name "$deb")"
done

# Installing one package while the other is installed replaces it: dpkg removes the other.
if ((${#programs[@]} == 2)); then
  first=$(package_name "${programs[0]}") second=$(package_name "${programs[1]}")
  install_and_use "${programs[0]}"
  install_and_use "${programs[1]}"
  ! installed "$first" || fail "$first still installed after installing $second"
  echo "$second replaced $first"
  remove_and_check "$second"
fi
((${#libraries[@]} == 0)) || install_library_and_use "${libraries[@]}"
echo "install round trip passed"
