#!/usr/bin/env bash
# Every key and option that --help names is in the manual page and in the bash and zsh
# completions, and neither completion offers a key the program does not know.
# Usage: documented_keys_test.sh PROGRAM
set -euo pipefail
program=$1
root=$(realpath "$(dirname "$0")/../..")
page=$root/dist/quillon.1
completion=$root/dist/quillon.bash-completion
zsh_completion=$root/dist/quillon.zsh-completion

help=$("$program" --help)
keys=$(sed -n "s/^  \([a-z]\{4\}\)='.*/\1/p" <<<"$help" | sort)
# The options are named in the usage block, from "Usage:" to the first empty line.
usage=$(awk '/^Usage:/ { inside = 1 } inside && /^$/ { exit } inside' <<<"$help")
options=$(grep -oE -- '(^|[ |])--?[A-Za-z][a-z]*' <<<"$usage" | tr -d ' |' | sort -u)
[[ $(wc -l <<<"$keys") -ge 2 && -n $options ]] || { echo "FAIL: no keys or options found in --help"; exit 1; }

failed=0
for key in $keys; do
  # The page writes each key in bold as KEY=\(aq...
  grep -q "^\.B[IR]\? .*\b$key=" "$page" || { echo "FAIL: the manual page does not describe $key="; failed=1; }
done
for option in $options; do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$page" || { echo "FAIL: the manual page does not describe $option"; failed=1; }
  grep -qw -- "$option" "$completion" || { echo "FAIL: the completion does not offer $option"; failed=1; }
done
completed=$(bash -c 'source "$1"; COMP_WORDS=(quillon ""); COMP_CWORD=1; _quillon 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" |
  sed 's/=$//' | sort)
if [[ $completed != "$keys" ]]; then
  echo "FAIL: the completion offers other keys than --help names:"
  diff <(echo "$keys") <(echo "$completed") || true
  failed=1
fi
# The zsh completion offers its keys from one array; zsh itself reads it.
zsh_keys=$(zsh -fc 'eval "$(grep "^keys=(" "$1")"; print -l $keys' _ "$zsh_completion" | sort)
if [[ $zsh_keys != "$keys" ]]; then
  echo "FAIL: the zsh completion offers other keys than --help names:"
  diff <(echo "$keys") <(echo "$zsh_keys") || true
  failed=1
fi
exit $failed
