#!/usr/bin/env bash
# saver.scr's run modes under Wine on the session's Xvfb, each step bounded in time.
#   saver-run.sh switches SAVER     spellings that show nothing end at once with 0
#   saver-run.sh preview SAVER HOST the preview inside a host window, and its end
#   saver-run.sh config SAVER HOST  the configuration form over its owner, or none
#   saver-run.sh mutex SAVER        a second saver run ends at once; a dialog does not stop one
#   saver-run.sh input SAVER        key, click and a large movement end the run; one pixel does not
#   saver-run.sh threshold SAVER    the system's mouse threshold, and movement ignored
#   saver-run.sh error SAVER HOST   an error in the show: the error box, then the run goes on
#   SAVER_WINE_DIR names the Windows build folder (see tests/wine/wine-env.sh).
# The runs play a saver made here from the engine: a package that shows black and
# that the configuration dialog reads without an error.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
what=$1
engine=$2
wine_session_start || exit 1

# make_saver FILE SETTINGS [INDEX]: the engine with an index (INDEX's lines, then
# one naming the settings block at 630000), and the settings lines.
make_saver() {
  cp "$engine" "$1"
  truncate -s 620000 "$1"
  printf '%sDataPointer=630000\r\n\0' "${3:-}" >>"$1"
  truncate -s 630000 "$1"
  printf '%s' "$2" >>"$1"
}
work="$SAVER_WINE_DIR/e2e-$what"
rm -rf "$work"
mkdir -p "$work"
scr="$work/saver.scr"
# The configuration dialog reads the number of logos and the picture's place.
make_saver "$scr" $'AudioNo=0\r\nStartUpImage=false\r\nBgImgCount=0\r\nNumberOfLogos=0\r\n' \
  $'ConfigPointer=630000\r\nConfigSize=0\r\n'
screen=${SAVER_XVFB_SIZE%x*}
# The whole screen, every pixel black.
screen_black() { [ "$(import -window root png:- 2>/dev/null | convert - -format '%[fx:maxima]' info:)" = 0 ]; }

# run_and_end ACTION...: a saver run that ACTION ends, with exit code 0.
run_and_end() {
  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  ends_promptly "$pid" "$@"
  check "$* ends the run within $exit_bound_ms ms" $?
  [ "${rc:-1}" = 0 ]
  check "$* leaves exit code 0" $?
}

case "$what" in
switches)
  # "/a" too: Wine has no screen-saver password dialog, so the request ends there.
  for arg in /S -s /sx s /x / "/p" "/p 0" "/p 4000000000" "/p 0x" "/p nothing" /a "/a 12"; do
    # shellcheck disable=SC2086  # the switch and its number are separate arguments
    start $arg
    ends_within "$pid" 20
    check "\"$arg\" ends by itself" $?
    [ "${rc:-1}" = 0 ]
    check "\"$arg\" ends with exit code 0" $?
  done
  saver_window_shown
  [ $? -ne 0 ]
  check "no saver window was left" $?
  ;;

preview)
  host=$3
  win=$(winepath -w "$scr")
  for format in "/p %u" "/p:%u" "/P 0x%x" "/l 0%o"; do
    timeout --kill-after=5 90 wine "$host" preview "$win" "$format"
    check "preview with \"$format\"" $?
  done
  # A host that exits without destroying its window, and one that is killed.
  for how in exit kill; do
    timeout --kill-after=5 90 wine "$host" orphan "$win" $how
    check "preview of a host that ends by $how" $?
  done
  ;;

config)
  host=$3
  win=$(winepath -w "$scr")
  for switch in /c /c:1234 ""; do
    # shellcheck disable=SC2086  # no switch at all is no argument
    timeout --kill-after=5 90 wine "$host" config "$win" $switch
    check "configuration with \"$switch\"" $?
  done
  ;;

mutex)
  start /s
  first=$pid
  wait_saver_window
  check "the first \"/s\" shows the saver" $?
  start /s
  ends_within "$pid" 15
  check "a second \"/s\" ends at once" $?
  [ "${rc:-1}" = 0 ]
  check "the second run's exit code is 0" $?
  still_running_after "$first" 1
  check "the first run keeps running" $?
  saver_window_shown
  check "and keeps its window" $?
  xdotool key space
  ends_within "$first" 15
  check "a key ends the first run" $?
  [ "${rc:-1}" = 0 ]
  check "with exit code 0" $?
  # With the first run gone its mutex is too: a saver may start again.
  run_and_end xdotool key space

  # A configuration dialog holds no mutex.
  start /c
  dialog=$pid
  sleep 2
  run_and_end xdotool key space
  kill -0 "$dialog" 2>/dev/null
  check "the dialog is still open" $?
  kill "$dialog" 2>/dev/null
  ;;

input)
  run_and_end xdotool key space
  run_and_end xdotool key Escape
  run_and_end xdotool click 1
  run_and_end xdotool click 3
  run_and_end xdotool mousemove_relative 300 0
  run_and_end xdotool mousemove_relative -- 0 -250

  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  screen_black
  check "the screen is black" $?
  xdotool mousemove_relative 1 0
  still_running_after "$pid" 2
  check "a one-pixel movement does not end the run" $?
  xdotool mousemove_relative -- -1 1
  still_running_after "$pid" 2
  check "nor does another" $?
  xdotool key space
  ends_within "$pid" 15
  check "a key then does" $?
  ;;

threshold)
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers'
  had=$(wine reg query "$key" /v "Mouse Threshold" 2>/dev/null | tr -d '\r' | awk '$1 == "Mouse" && $2 == "Threshold" && $3 ~ /^REG_/ {print $4}')
  restore() {
    if [ -n "$had" ]; then wine reg add "$key" /v "Mouse Threshold" /t REG_DWORD /d "$((had))" /f >/dev/null 2>&1
    else wine reg delete "$key" /v "Mouse Threshold" /f >/dev/null 2>&1; fi
    cleanup
  }
  trap restore EXIT
  wine reg add "$key" /v "Mouse Threshold" /t REG_DWORD /d 50 /f >/dev/null 2>&1
  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  xdotool mousemove_relative 40 0
  still_running_after "$pid" 2
  check "40 pixels stay within a threshold of 50" $?
  xdotool mousemove_relative 20 0
  ends_within "$pid" 15
  check "60 pixels from the start end the run" $?

  wine reg add "$key" /v "Mouse Threshold" /t REG_DWORD /d 999999 /f >/dev/null 2>&1
  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  xdotool mousemove_relative 400 300
  still_running_after "$pid" 2
  check "a threshold of 999999 ignores movement" $?
  xdotool key space
  ends_within "$pid" 15
  check "a key still ends the run" $?
  ;;

error)
  # No "AudioNo": the show stops with the conversion error in the error box.
  make_saver "$scr" $'StartUpImage=false\r\nBgImgCount=0\r\n'
  timeout --kill-after=5 90 wine "$3" error "$(winepath -w "$scr")" "'' is not a valid integer value"
  check "the error box, then a key ends the run" $?
  ;;

*)
  echo "unknown test: $what" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ]
