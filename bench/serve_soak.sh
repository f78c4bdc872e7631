#!/usr/bin/env bash
# The service's resident memory over a soak of distinct buttons: wrk in rounds until at least
# REQUESTS have been answered, the service's RSS printed after each round (goal: flat once the
# first rounds have loaded the faces).
#   usage: bench/serve_soak.sh [path/to/quillon] [requests]
set -euo pipefail
quillon=$(realpath "${1:-build/quillon}")
wanted=${2:-100000}
command -v wrk >/dev/null || { echo "serve_soak: wrk is not installed" >&2; exit 1; }
work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
. "$(dirname "$0")/serve_common.sh"
start_service "$quillon"
total=0
round=0
while ((total < wanted)); do
  round=$((round + 1))
  # Each round its own texts, fonts and sizes: no two requests of the soak are alike.
  cat > "$work/round.lua" <<LUA
local n = 0
local fonts = {"Liberation+Sans", "Liberation+Serif", "courier", "DejaVu+Sans"}
request = function()
  n = n + 1
  return wrk.format("GET", "/gif?text=Soak+$round+" .. n .. "&font=" .. fonts[n % 4 + 1] .. "&size=" .. (10 + n % 20) .. "&butn=true")
end
LUA
  wrk -t2 -c16 -d3s -s "$work/round.lua" "http://127.0.0.1:$port/" > "$work/wrk.txt"
  done_now=$(awk '/requests in/ {print $1}' "$work/wrk.txt")
  total=$((total + done_now))
  echo "after $total requests: $(awk '/VmRSS/ {print $2, $3}' "/proc/$server/status") resident"
done
echo "peak: $(awk '/VmHWM/ {print $2, $3}' "/proc/$server/status"); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
