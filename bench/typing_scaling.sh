#!/usr/bin/env bash
# How the cost of a typed text (anim='type') grows with its length: one line of 50, 100, 200 and
# 400 characters, each run RUNS times in a process of its own; prints the median wall time and the
# median peak resident memory per length, for one program or for an older and a newer one side by
# side, with the load average before and after (the machine may be shared: compare medians taken
# at a similar load). Each frame should cost what its character adds, so twice the characters
# should take about twice the time, not four times.
#   usage: bench/typing_scaling.sh path/to/quillon [path/to/older/quillon] [runs]
set -euo pipefail
programs=("$(realpath "$1")")
[[ -n ${2:-} ]] && programs=("$(realpath "$2")" "${programs[0]}")
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config

sentence="The quick brown fox jumps over the lazy dog. "
text_of() { local t=""; while (( ${#t} < $1 )); do t+=$sentence; done; echo "${t:0:$1}"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"${programs[0]}" "text='warm the font match cache'" "outp='$work/warm.gif'"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)   runs per cell: $runs (median)"
printf '%-6s' chars
for p in "${programs[@]}"; do printf ' | %-34s' "$p"; done
echo
for n in 50 100 200 400; do
  printf '%-6s' "$n"
  for p in "${programs[@]}"; do
    for _ in $(seq "$runs"); do
      /usr/bin/time -v -o "$work/time.txt" "$p" "text='$(text_of "$n")'" "anim='type'" "outp='$work/out.gif'" >/dev/null
      awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' \
        "$work/time.txt" >> "$work/wall.$n"
      awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" >> "$work/rss.$n"
    done
    printf ' | %8.3f s %10.1f MB peak        ' "$(median < "$work/wall.$n")" "$(median < "$work/rss.$n" | awk '{ print $1 / 1024 }')"
    rm -f "$work/wall.$n" "$work/rss.$n"
  done
  echo
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
