#!/usr/bin/env bash
# Installs the library's two components into a scratch prefix and builds a C program against it
# as another project would: with pkg-config alone (shared and static), and with
# find_package(Quillon). Each build renders the 20 conversions of options_table.txt from 8
# threads at once into memory; every GIF must equal, byte for byte, what the quillon command
# writes for the same arguments.
# Usage: installed_library_test.sh BUILD_DIR QUILLON_PROGRAM
set -euo pipefail
build=$(realpath "$1")
quillon=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
for component in library development; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name quillon.pc)")
[[ $(pkg-config --modversion quillon) == 4.5 ]] || fail "pkg-config reports version $(pkg-config --modversion quillon)"
libdir=$(pkg-config --variable=libdir quillon)

# The shared object exports the C API and nothing else, under its soname.
library=$(realpath "$libdir/libquillon.so.0")
[[ $(objdump -p "$library" | awk '/SONAME/ {print $2}') == libquillon.so.0 ]] || fail "soname"
exported=$(nm -D --defined-only "$library" | awk '$2 != "A" {print $3}' | sed 's/@.*//' | sort)
[[ -n $exported ]] || fail "nothing exported"
others=$(grep -v '^quillon_' <<<"$exported" || true)
[[ -z $others ]] || fail "exported besides the C API: $(head -5 <<<"$others")"
grep -q '^quillon_render$' <<<"$exported" || fail "quillon_render not exported"

# The header is plain C99 and C++.
echo '#include <quillon/quillon.h>' >"$scratch/header.c"
cc -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only $(pkg-config --cflags quillon) "$scratch/header.c" ||
  fail "the header is not C99"
c++ -x c++ -std=c++11 -pedantic -Wall -Wextra -Werror -fsyntax-only $(pkg-config --cflags quillon) "$scratch/header.c" ||
  fail "the header is not C++"

flags=(-std=c11 -D_POSIX_C_SOURCE=200809L -Wall -Wextra -Werror -pthread)
cc "${flags[@]}" "$here/render_threads.c" -o "$scratch/shared" $(pkg-config --cflags --libs quillon) \
  -Wl,-rpath,"$libdir"
cc "${flags[@]}" "$here/render_threads.c" -o "$scratch/static" $(pkg-config --cflags quillon) \
  -Wl,-Bstatic -lquillon -Wl,-Bdynamic $(pkg-config --static --libs quillon | sed 's/-lquillon//')
# The whole listing is read before it is searched: grep -q would stop at the match and leave
# objdump writing into a closed pipe, which pipefail counts as a failure.
grep -q 'NEEDED.*libquillon\.so\.0' <<<"$(objdump -p "$scratch/shared")" || fail "the shared build does not load libquillon.so.0"
! grep -q 'NEEDED.*libquillon' <<<"$(objdump -p "$scratch/static")" || fail "the static build loads libquillon"

mkdir "$scratch/cmake-project"
cat >"$scratch/cmake-project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(uses_quillon C)
find_package(Quillon 4.5 REQUIRED)
find_package(Threads REQUIRED)
add_executable(with_shared "$here/render_threads.c")
target_link_libraries(with_shared PRIVATE Quillon::quillon Threads::Threads)
add_executable(with_static "$here/render_threads.c")
target_link_libraries(with_static PRIVATE Quillon::quillon_static Threads::Threads)
foreach(program with_shared with_static)
  set_target_properties(\${program} PROPERTIES C_STANDARD 11)
  target_compile_definitions(\${program} PRIVATE _POSIX_C_SOURCE=200809L)
endforeach()
CMAKE
cmake -S "$scratch/cmake-project" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
  fail "find_package(Quillon) failed"
cmake --build "$scratch/cmake-build" >/dev/null || fail "the CMake project does not build"

# The command writes each GIF; the programs get the same arguments joined, each followed by a
# blank, as the command joins them.
work=$scratch/work
mkdir -p "$work/command"
printf 'First line\r\nSecond, longer line\r\n\r\nafter an empty one\r\n' >"$work/lines.txt"
: >"$work/options.txt"
n=0
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  n=$((n + 1))
  eval "arguments=($line)"
  joined=""
  for argument in "${arguments[@]}"; do joined+="$argument "; done
  printf '%s\n' "$joined" >>"$work/options.txt"
  status=0
  (cd "$work" && "$quillon" "${arguments[@]}" "outp='command/$n.gif'" 2>/dev/null) || status=$?
  [[ $status -eq 0 || $status -eq 2 ]] || fail "the command failed on line $n: $line"
done <"$here/options_table.txt"
[[ $n -eq 20 ]] || fail "the table holds $n conversions"
distinct=$(md5sum "$work"/command/*.gif | awk '{print $1}' | sort -u | wc -l)
[[ $distinct -eq 20 ]] || fail "the command's 20 images are not all different ($distinct)"

for program in "$scratch/shared" "$scratch/static" "$scratch/cmake-build/with_shared" "$scratch/cmake-build/with_static"; do
  rm -rf "$work/library" && mkdir "$work/library"
  (cd "$work" && "$program" options.txt library 8) || fail "$program failed"
  for i in $(seq 1 "$n"); do
    cmp -s "$work/command/$i.gif" "$work/library/$i.gif" ||
      fail "$(basename "$program"): conversion $i differs from the command's: $(sed -n "${i}p" "$work/options.txt")"
  done
done
# The C example, built by its own Makefile with pkg-config, writes the command's button.
source_dir=$(realpath "$here/../..")
cp -r "$source_dir/examples/c" "$scratch/example"
make -s -C "$scratch/example" CFLAGS="-Wall -Wextra -Werror" >/dev/null || fail "the C example does not build"
(cd "$work" && LD_LIBRARY_PATH=$libdir "$scratch/example/render_button" "Hello, it's C" example.gif >/dev/null) ||
  fail "the C example failed"
# No option value holds an apostrophe: the command reads the line from a file.
printf "Hello, it's C\n" >"$work/example.txt"
(cd "$work" && "$quillon" colr=navy 'back=$E0E0FF' butn=true bbrd=3 size=14 file=example.txt outp=expected.gif) ||
  fail "the command made no button"
cmp -s "$work/example.gif" "$work/expected.gif" || fail "the C example's button differs from the command's"

echo "installed library test passed: $n conversions, 4 builds, 8 threads"
