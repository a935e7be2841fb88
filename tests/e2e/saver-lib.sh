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
# Whether the full-screen saver window is on the X server.
saver_window_shown() {
  local name
  name=$(basename "$scr")
  xwininfo -root -tree 2>/dev/null | grep -qF "(\"$name\" \"$name\")  ${screen}+0+0"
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
