#!/usr/bin/env bash
# The README's example images are what the program makes today: a fresh run of
# scripts/examples.sh gives the committed GIFs byte for byte, and every command the script runs
# is the README's, word for word. After an intended change of output, run scripts/examples.sh.
# Usage: examples_test.sh PROGRAM
set -euo pipefail
program=$1
root=$(realpath "$(dirname "$0")/../..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache

"$root/scripts/examples.sh" "$program" "$scratch/examples" >/dev/null
failed=0
committed=$(cd "$root/docs/examples" && ls ./*.gif)
made=$(cd "$scratch/examples" && ls ./*.gif)
if [[ $committed != "$made" ]]; then
  echo "FAIL: the script makes $(echo $made) but docs/examples holds $(echo $committed)"
  failed=1
fi
for gif in $made; do
  if ! cmp -s "$root/docs/examples/$gif" "$scratch/examples/$gif"; then
    echo "FAIL: docs/examples/${gif#./} differs from a fresh run; remake the examples with scripts/examples.sh"
    failed=1
  fi
done
while read -r command; do
  if ! grep -qF "| \`$command\` |" "$root/README.md"; then
    echo "FAIL: the README's examples table lacks: $command"
    failed=1
  fi
done < <(grep '^quillon ' "$root/scripts/examples.sh")
exit $failed
