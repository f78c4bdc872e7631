# Sourced by the service's benchmarks: starts the service and writes wrk's request script.
# Expects $work (a scratch folder) and sets $server (its process) and $port.

# start_service QUILLON [CONFIG] [taskset CPUs]: the service on a free loopback port, unsigned.
start_service() {
  local quillon=$1 config=${2:-} cpus=${3:-}
  local command=("$quillon" --serve --allow-unsigned --listen 127.0.0.1:0)
  [[ -n $config ]] && command+=(--config "$config")
  [[ -n $cpus ]] && command=(taskset -c "$cpus" "${command[@]}")
  "${command[@]}" 2>"$work/serve.log" &
  server=$!
  until grep -q 'listening on' "$work/serve.log"; do
    kill -0 "$server" 2>/dev/null || { cat "$work/serve.log" >&2; exit 1; }
    sleep 0.05  # polling a log line of a program this script started; not a test
  done
  port=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/serve.log" | head -1 | cut -d: -f2)
}

# buttons_script FILE: a wrk script that asks for a button never asked for before each time.
buttons_script() {
  cat > "$1" <<'LUA'
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/gif?text=Button+" .. n .. "&colr=white&back=navy&butn=true&bbrd=3&size=14")
end
LUA
}
