#!/usr/bin/env bash
# Runs ctest with the given arguments, HOME and the XDG folders pointing into a new empty folder,
# and fails when any test leaves something there. Every test has a home of its own under its
# build folder (tests/CMakeLists.txt), so whatever appears here came from a test, or a test
# discovery, that escaped it and would have written into the user's own home. A folder made for
# this run alone is watched rather than the real home: other programs of the user write there at
# any time, so a change there would prove nothing.
#   scripts/ctest-in-empty-home.sh --test-dir build-test -j8
set -euo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/quillon-empty-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
status=0
HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state ctest "$@" || status=$?
left=$(cd "$home" && find . -mindepth 1 | sort)
if [[ -n $left ]]; then
  echo "ctest $*: tests wrote into \$HOME, which no test may touch; they left:" >&2
  echo "$left" | sed 's/^\./  $HOME/' >&2
  exit 1
fi
exit "$status"
