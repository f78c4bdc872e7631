#!/usr/bin/env bash
# The limits that --help lists (its "Limits" block, filled in from the program's own constants)
# are the manual page's LIMITS: each limit a heading there, each number of it in that section;
# and every variable of --help's Environment block is described under ENVIRONMENT.
# Usage: documented_limits_test.sh PROGRAM
set -euo pipefail
program=$1
root=$(realpath "$(dirname "$0")/../..")
page=$root/dist/quillon.1

help=$("$program" --help)
limits=$(awk '/^Limits/ { inside = 1; next } inside && /^$/ { exit } inside' <<<"$help")
environment=$(awk '/^Environment:/ { inside = 1; next } inside && /^$/ { exit } inside' <<<"$help")
# A section of the page, troff escapes for the minus sign undone.
section() { awk -v name="$1" '/^\.SH / { inside = ($2 == name); next } inside' "$page" | sed 's/\\-/-/g'; }
page_limits=$(section LIMITS)
page_environment=$(section ENVIRONMENT)
[[ -n $limits && -n $page_limits ]] || { echo "FAIL: no Limits block in --help or no LIMITS section in the page"; exit 1; }

failed=0
# Each limit is a line of --help that starts with its name, two blanks in, the numbers after it.
names=$(sed -n 's/^  \([a-z][a-z ]*[a-z]\)  .*/\1/p' <<<"$limits")
while IFS= read -r name; do
  grep -qix -- "$name" <<<"$(awk '/^\.TP/ { getline; print }' <<<"$page_limits")" ||
    { echo "FAIL: the manual page's LIMITS has no heading \"$name\""; failed=1; }
done <<<"$names"
headings=$(awk '/^\.TP/ { getline; print }' <<<"$page_limits")
while IFS= read -r heading; do
  grep -qix -- "$heading" <<<"$names" || { echo "FAIL: --help lists no limit \"$heading\" of the page"; failed=1; }
done <<<"$headings"
for number in $(grep -oE '[0-9]+' <<<"$limits" | sort -u); do
  grep -qw -- "$number" <<<"$page_limits" || { echo "FAIL: the manual page's LIMITS does not say $number"; failed=1; }
done
for variable in $(grep -oE 'QUILLON_[A-Z_]+' <<<"$limits$environment" | sort -u); do
  grep -qx -- ".B $variable" <<<"$page_environment" || { echo "FAIL: the manual page's ENVIRONMENT does not describe $variable"; failed=1; }
  grep -qw -- "$variable" <<<"$page_limits" || { echo "FAIL: the manual page's LIMITS does not name $variable"; failed=1; }
done
exit $failed
