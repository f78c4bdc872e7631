#!/usr/bin/env bash
# The service under wrk on distinct buttons, against the command line's own rate: a batch of the
# same buttons run with -j 1 gives the images a second one core makes, and the goal is that the
# service on N cores serves at least 0.8 of N times that. Prints wrk's latency percentiles, the
# ratio, the service's peak resident memory and the load average (on a shared machine the
# figures mean little without it).
#   usage: bench/serve_wrk.sh [path/to/quillon] [cores] [seconds] [connections]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
cores=${2:-8}
seconds=${3:-20}
connections=${4:-64}
command -v wrk >/dev/null || { echo "serve_wrk: wrk is not installed (apt-get install wrk)" >&2; exit 1; }
work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache  # the face-match cache of these runs, not the user's
. "$(dirname "$0")/serve_common.sh"

# The command line's rate on one core: 2000 distinct buttons in one batch process.
for ((i = 0; i < 2000; i++)); do
  echo "text='Button $i' colr='white' back='navy' butn='true' bbrd='3' size='14' outp='$work/b$i.gif'"
done > "$work/batch.txt"
start=$(date +%s.%N)
taskset -c 0 "$quillon" --batch "$work/batch.txt" -j 1 2>/dev/null
single=$(echo "2000 / ($(date +%s.%N) - $start)" | bc -l)

cat > "$work/serve.ini" <<INI
[server]
workers = $cores
queue = 4096
connections = 4096
INI
start_service "$quillon" "$work/serve.ini" "0-$((cores - 1))"

# Each request a button never asked for before: no cache anywhere helps.
buttons_script "$work/buttons.lua"
# wrk runs on cores of its own where there are any, so that it does not take the service's.
total=$(nproc)
client_cpus=$cores-$((total - 1))
((cores >= total)) && client_cpus=0-$((total - 1))
taskset -c "$client_cpus" wrk -t4 -c"$connections" -d"${seconds}s" --latency -s "$work/buttons.lua" \
  "http://127.0.0.1:$port/" | tee "$work/wrk.txt"
rps=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")
peak=$(awk '/VmHWM/ {print $2, $3}' "/proc/$server/status")
kill -TERM "$server"
wait "$server" || true
server=""
printf 'command line, one core: %.0f images/s\n' "$single"
printf 'service on %d cores: %.0f requests/s = %.2f of %d x the single-core rate (goal: 0.8)\n' \
  "$cores" "$rps" "$(echo "$rps / ($single * $cores)" | bc -l)" "$cores"
echo "service peak resident memory: $peak"
echo "non-200 answers: $(grep -c '" [^2][0-9][0-9] ' "$work/serve.log" || true)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
