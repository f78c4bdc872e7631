#!/usr/bin/env bash
# The windows natively on Wayland: starts weston with its headless backend on a private socket,
# runs the window session test there with QT_QPA_PLATFORM=wayland (settings window, preview,
# both closed), starts the program itself there to see it map its settings window, and checks
# that without any reachable display the program still prints its one line and exit code.
# Prints the compositor's log. Exits 77 (skipped) with a message where weston cannot start.
# Usage: wayland_test.sh SESSION_TEST_PROGRAM QUILLON_PROGRAM
set -euo pipefail
session_test=$1
quillon=$2
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v weston >/dev/null || skip "weston is not installed (apt-get install weston)"
scratch=$(mktemp -d)
weston_pid=""
cleanup() {
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# A runtime folder of our own: the socket lives there, and weston wants it private.
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache HOME=$scratch/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
# In a sanitizer build: the Wayland client library keeps a few small allocations of its own
# (560 bytes in 7 blocks, none of ours) past the end of the program; only those are let through.
echo "leak:libwayland-client.so" >"$scratch/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$scratch/lsan.supp"
# Qt's EGL buffer integration loads Mesa's software driver, which is unloaded before the leak
# check with a block of its own still held: a report of an "unknown module" no suppression can
# name. The widgets draw into shared memory either way, so a leak-checked run goes without it
# (Qt warns once that the integration named "none" does not exist).
session_env=()
if [[ ${ASAN_OPTIONS:-} == *detect_leaks=1* ]]; then session_env=(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none); fi
socket=quillon-test

weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=800 \
  --log="$scratch/weston.log" >/dev/null 2>&1 &
weston_pid=$!
# Polled for what can be seen: the socket, or the compositor's end; the count only stops a hang.
for _ in $(seq 600); do
  [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
  skip "weston could not start: $(tail -5 "$scratch/weston.log" 2>/dev/null)"
fi
echo "weston (pid $weston_pid) serves $socket"

# The session test on the compositor: the same windows the program shows.
status=0
env "${session_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket "$session_test" >"$scratch/session.out" 2>&1 || status=$?
cat "$scratch/session.out"
[[ $status -eq 0 ]] || fail "the window session test failed on Wayland (exit $status)"
grep -q 'platform: wayland' "$scratch/session.out" || fail "the session test did not run on the wayland platform"

# The program itself: without options it opens its settings window as a Wayland client. The
# protocol trace shows the window being created with its caption; the program is then stopped.
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket "$quillon" 2>"$scratch/program.trace" &
program_pid=$!
mapped=no
for _ in $(seq 600); do
  if grep -q 'xdg_toplevel@[0-9]*\.set_title("Quillon v' "$scratch/program.trace" &&
     grep -q 'wl_surface@[0-9]*\.commit()' "$scratch/program.trace"; then mapped=yes; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
ended() { [[ ! -e /proc/$1 ]] || [[ $(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1) == Z ]]; }
if kill -0 "$program_pid" 2>/dev/null; then
  if [[ $mapped != yes ]]; then
    echo "quillon has not mapped its window; its threads wait in:"
    for task in /proc/"$program_pid"/task/*; do echo "  $(cat "$task/comm"): $(cat "$task/wchan")"; done
  fi
  # On SIGTERM it stores its settings and ends; one stuck before its event loop is killed.
  kill "$program_pid"
  for _ in $(seq 300); do ended "$program_pid" && break; sleep 0.1; done
  ended "$program_pid" || { echo "quillon did not end on SIGTERM: killed"; kill -KILL "$program_pid"; }
  wait "$program_pid" 2>/dev/null || true
  echo "quillon ran as a Wayland client: settings window mapped: $mapped; stopped by the test"
else
  wait "$program_pid" && program_status=0 || program_status=$?
  fail "quillon ended by itself on Wayland (exit $program_status): $(grep -v '^\[' "$scratch/program.trace" | tail -5)"
fi
[[ $mapped == yes ]] || fail "quillon did not create its settings window on Wayland"

# No display reachable: neither X nor Wayland, whichever platform is asked for.
no_display() {  # DESCRIPTION, then environment assignments
  local description=$1 out status=0
  shift
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$quillon" 2>&1 </dev/null) || status=$?
  [[ $status -eq 3 ]] || fail "$description: exit $status instead of 3: $out"
  [[ $out == "quillon: cannot open the settings window: no display could be opened"* && $out != *$'\n'* ]] ||
    fail "$description: printed: $out"
  echo "no display ($description): exit 3, one line"
}
no_display "wayland asked for, nobody serves the socket" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nobody-here
no_display "wayland asked for, no socket named" QT_QPA_PLATFORM=wayland
no_display "a Wayland socket named, X asked for by default" WAYLAND_DISPLAY=nobody-here

kill "$weston_pid" && wait "$weston_pid" 2>/dev/null || true
weston_pid=""
echo "--- weston log ---"
cat "$scratch/weston.log"
echo "wayland test passed"
