#!/usr/bin/env bash
# The service with 1,000 slow-header connections (slowhttptest) while wrk asks for buttons: wrk's
# p99 latency alone first, then during the attack (goal: at most twice the first), the number of
# connections the attack kept open, and the load average.
#   usage: bench/serve_slow_clients.sh [path/to/quillon] [seconds]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
seconds=${2:-20}
for tool in wrk slowhttptest; do
  command -v $tool >/dev/null || { echo "serve_slow_clients: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
. "$(dirname "$0")/serve_common.sh"
ulimit -n 8192 2>/dev/null || true

cat > "$work/serve.ini" <<INI
[server]
connections = 2048
read_timeout = 10
INI
start_service "$quillon" "$work/serve.ini"
buttons_script "$work/buttons.lua"
p99() { awk '$1 == "99%" {print $2}' "$1"; }

wrk -t2 -c16 -d"${seconds}s" --latency -s "$work/buttons.lua" "http://127.0.0.1:$port/" > "$work/alone.txt"
slowhttptest -H -c 1000 -r 500 -i 5 -l $((seconds + 15)) -u "http://127.0.0.1:$port/healthz" -p 3 \
  > "$work/slow.txt" 2>&1 &
slow=$!
sleep 5  # let the attack open its connections; this is a benchmark, not a test
wrk -t2 -c16 -d"${seconds}s" --latency -s "$work/buttons.lua" "http://127.0.0.1:$port/" > "$work/attacked.txt"
kill "$slow" 2>/dev/null || true
wait "$slow" 2>/dev/null || true
echo "p99 alone: $(p99 "$work/alone.txt"), under 1000 slow connections: $(p99 "$work/attacked.txt") (goal: at most 2x)"
echo "requests/s alone: $(awk '/Requests\/sec/ {print $2}' "$work/alone.txt"), attacked: $(awk '/Requests\/sec/ {print $2}' "$work/attacked.txt")"
echo "slowhttptest: $(grep -E 'service available|connected' "$work/slow.txt" | tail -2 | tr -s ' ' | tr '\n' ';')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
