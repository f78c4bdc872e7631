#!/usr/bin/env bash
# The installed shell completions as a user meets them: lines typed with Tab into an interactive
# bash (with bash-completion loaded and bash's own COMP_WORDBREAKS, which holds '=') and into an
# interactive zsh (with its completion system), each completing through its own line editor.
# `quillon` is a shell function there that prints the arguments it received.
# Usage: completion_test.sh PREFIX   (an installation made by `cmake --install`)
set -euo pipefail
prefix=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/one" "$scratch/several/pictures"
touch "$scratch/one/my picture.png" "$scratch/several/sky.png" "$scratch/several/pictures/sea.png"

# Typed line (\t is Tab) and the arguments the program receives, joined by '|' (empty for a
# line that does not run it). Tab completes when pressed, so a folder change is a line of its own.
cases=(
  'quillon colr=re\t'                  'colr=red'
  'quillon just=ce\t'                  'just=center'
  'quillon back=dkg\t ital=t\t'        'back=dkgrey|ital=true'
  "quillon colr='na\\t"                'colr=navy'
  'quillon co\tye\t'                   'colr=yellow'
  'cd one'                             ''
  'quillon bimg=\t'                   'bimg=my picture.png'
  'cd ../several'                      ''
  'quillon bimg=pi\tse\t outp=s\t'  'bimg=pictures/sea.png|outp=sky.png'
  'quillon an\tty\t de\t5 ho\t7 loo\t1'   'anim=type|dely=5|hold=7|loop=1'
  'quillon me\tMo\t meth=QuantizeW\t'    'meth=Monochrome|meth=QuantizeWindows'
  'quillon --ver\t'                    '--version'
  'quillon --batch sk\t'               '--batch|sky.png'
)
lines=() expected=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  lines+=("${cases[i]}")
  [[ -z ${cases[i + 1]} ]] || expected+=("RUN[${cases[i + 1]}]")
done

check_shell() {  # NAME, then the shell's command line
  local name=$1
  shift
  local out
  out=$(/usr/bin/python3 "$here/type_in_shell.py" "$scratch" "${lines[@]}" -- "$@") ||
    fail "$name: the prompt did not come back: $out"
  local got
  got=$(grep -ao 'RUN\[[^]]*\]' <<<"$out" || true)
  [[ $got == "$(printf '%s\n' "${expected[@]}")" ]] || {
    echo "$out" >&2
    diff <(printf '%s\n' "${expected[@]}") <(echo "$got") >&2 || true
    fail "$name completed otherwise than expected (left: expected, right: received)"
  }
  echo "$name: ${#lines[@]} typed lines completed as expected"
}

bash_completion=/usr/share/bash-completion/bash_completion
if [[ -r $bash_completion ]]; then
  cat >"$scratch/bashrc" <<EOF
PS1='READY> '
source $bash_completion
source $prefix/share/bash-completion/completions/quillon
[[ \$COMP_WORDBREAKS == *=* ]] || echo "COMP_WORDBREAKS lacks ="
quillon() { local IFS='|'; printf 'RUN[%s]\n' "\$*"; }
EOF
  INPUTRC=/dev/null TERM=dumb check_shell bash bash --noprofile --rcfile "$scratch/bashrc" -i
else
  echo "SKIP bash: bash-completion is not installed (apt-get install bash-completion)"
fi

if command -v zsh >/dev/null; then
  mkdir -p "$scratch/zsh"
  cat >"$scratch/zsh/.zshrc" <<EOF
fpath=($prefix/share/zsh/vendor-completions \$fpath)
autoload -Uz compinit && compinit -u -d "$scratch/zsh/compdump"
PS1='READY> '
unsetopt beep
quillon() { local IFS='|'; printf 'RUN[%s]\n' "\$*"; }
EOF
  ZDOTDIR=$scratch/zsh TERM=dumb check_shell zsh zsh -i
else
  echo "SKIP zsh: zsh is not installed"
fi
