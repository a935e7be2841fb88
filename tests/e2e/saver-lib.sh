# Sourced by the end-to-end tests of saver.scr's runs: starting a saver in the
# background, waiting for its window and its end, and counting the checks.
# The caller sets $scr (the saver to run) and $screen (the screen's width x height)
# after wine_session_start.
failures=0
started=()

check() {  # check CONDITION-TEXT STATUS
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# Every process a step starts ends with the test, whatever happened.
cleanup() { for p in "${started[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

# start ARG...: saver.scr in the background, bounded; its pid in $pid. A window
# of an earlier run may take a moment to leave the X server: it must not be taken
# for this run's. The pointer starts each run in the middle of the screen: where an
# earlier test left it, a relative movement could be cut short at the edge.
start() {
  wait_no_saver_window
  xdotool mousemove $((${screen%x*} / 2)) $((${screen#*x} / 2))
  timeout --kill-after=5 60 wine "$scr" "$@" >/dev/null 2>&1 &
  pid=$!
  started+=("$pid")
}
# Whether the full-screen saver window is on the X server (Wine gives it the
# program's name in lower case as its class).
saver_window_shown() {
  local name
  name=$(basename "$scr")
  xwininfo -root -tree 2>/dev/null | grep -qiF "(\"$name\" \"$name\")  ${screen}+0+0"
}
# Wine drops input that comes between the window's mapping and its activation,
# so a test lets it settle before it acts. The first Wine program of a session
# starts Wine's own processes too, which takes a while.
wait_saver_window() {
  local i
  for ((i = 0; i < 300; i++)); do
    if saver_window_shown; then sleep 1; return 0; fi
    sleep 0.1
  done
  return 1
}
wait_no_saver_window() {
  local i
  for ((i = 0; i < 150; i++)); do saver_window_shown || return 0; sleep 0.1; done
  return 1
}
# ends_within PID SECONDS: 0 when the process ended in time; its exit code in $rc.
ends_within() {
  local i
  rc=
  for ((i = 0; i < $2 * 10; i++)); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; rc=$?; return 0; fi
    sleep 0.1
  done
  return 1
}
still_running_after() { sleep "$2"; kill -0 "$1" 2>/dev/null; }

# What ends a run takes the show off the screen at once: the window and the process
# go some 20 ms after a key. Hiding the full-screen window first made Wine wait 2 s
# for a window manager; the bound catches that and leaves room for a busy machine.
exit_bound_ms=600
# ends_promptly PID ACTION...: runs ACTION, then waits up to 15 s for the saver's
# window to leave the X server and for PID to end; 0 when both came within
# exit_bound_ms of the action's start (xdotool's click itself takes 0.1 s). The
# milliseconds in $window_ms and $process_ms (empty when it did not come), the exit
# code in $rc.
ends_promptly() {
  local run=$1 t0 t
  shift
  window_ms='' process_ms='' rc=''
  t0=${EPOCHREALTIME/[.,]/}
  "$@"
  while [ -z "$window_ms" ] || [ -z "$process_ms" ]; do
    t=${EPOCHREALTIME/[.,]/}
    [ -n "$window_ms" ] || saver_window_shown || window_ms=$(((t - t0) / 1000))
    if [ -z "$process_ms" ] && ! kill -0 "$run" 2>/dev/null; then
      process_ms=$(((t - t0) / 1000))
      wait "$run"
      rc=$?
    fi
    [ $((t - t0)) -lt 15000000 ] || break
    sleep 0.01
  done
  echo "  $*: the window left ${window_ms:-never} ms and the process ${process_ms:-never} ms after it"
  [ -n "$window_ms" ] && [ -n "$process_ms" ] && [ "$window_ms" -le "$exit_bound_ms" ] &&
    [ "$process_ms" -le "$exit_bound_ms" ]
}
