#!/usr/bin/env bash
# No writable object at namespace or function scope in the libraries that run a job, beyond the
# few listed here with the reason each is safe: a conversion's state lives in its request, its
# context and its result, so that jobs on many threads share nothing that changes.
# Usage: writable_globals_test.sh NM LIBRARY...
set -euo pipefail
nm=$1
shift

# Written once, under the compiler's thread-safe initialisation of a function-local static, and
# only read afterwards. A guard variable is the flag that initialisation sets.
allowed=(
  # The option keys and what each sets in a request: a const map, built on first use.
  'quillon::(anonymous namespace)::OptionTable()::table'
  # The extension classes the reader picks by label byte and by application identity.
  'quillon::ExtensionRegistry()::registry'
  'quillon::AppExtensionRegistry()::registry'
)

is_allowed() {
  local name=${1#guard variable for } entry
  # Clang's symbols carry the ABI tag of a std::string in the type; GCC's leave it out here.
  name=${name//\[abi:cxx11\]/}
  for entry in "${allowed[@]}"; do [[ $name == "$entry" ]] && return 0; done
  return 1
}

failed=0
for library in "$@"; do
  listing=$("$nm" -C --defined-only -f sysv "$library")
  # A library whose code nm cannot see (an LTO build keeps only its compiler's own form) would
  # pass here by showing nothing: refuse it instead.
  if ! grep -q '|[[:space:]]*\.text' <<<"$listing"; then
    echo "FAIL: $nm shows no code in $library"
    failed=1
    continue
  fi
  # sysv columns: name|value|class|type|size|line|section. Writable: .data, .bss and their
  # thread-local forms; .data.rel.ro is read-only once the program is loaded. Names that begin
  # with '_', '.' or DW.ref. are the compiler's, the sanitizers' and coverage's own bookkeeping.
  while IFS='|' read -r name _ _ _ _ _ section; do
    name=${name%"${name##*[![:space:]]}"}
    section=${section//[[:space:]]/}
    case $section in .data.rel.ro*) continue ;; .data* | .bss* | .tdata* | .tbss*) ;; *) continue ;; esac
    case $name in _* | .* | DW.ref.*) continue ;; esac
    if ! is_allowed "$name"; then
      echo "FAIL: writable $section object in $(basename "$library"): $name"
      failed=1
    fi
  done <<<"$listing"
done
if ((failed)); then
  echo "A job's state belongs in its request, context or result; a table that never changes may be"
  echo "constexpr (GCC keeps a constexpr std::array of pointers writable: a plain const array is not)."
fi
exit $failed
