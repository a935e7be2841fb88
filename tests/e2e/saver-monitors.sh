#!/usr/bin/env bash
# saver.scr "/s" on a desk of two monitors side by side: the show on the primary,
# pixel for pixel what saver-render draws at the primary's size, and the second
# monitor black; input over the second monitor ends the run, its cover and the show
# gone within saver-lib's bound.
#   saver-monitors.sh ENGINE TOOLS_DIR WORK_DIR
# The session is one of its own (SAVER_WINE_MONITORS, see tests/wine/wine-env.sh):
# one wide Xvfb screen with RandR monitors, which Wine reads through Xinerama. The X
# root is painted grey first, so that black on the second monitor is the saver's and
# the strip below the shorter monitor, which no monitor shows, stays grey.
set -u
export LC_ALL=C
export SAVER_WINE_MONITORS=${SAVER_WINE_MONITORS:-1920x1080,1280x1024}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
engine=$1
tools=$2
work=$3
IFS=, read -r -a monitors <<<"$SAVER_WINE_MONITORS"
if [ ${#monitors[@]} -ne 2 ]; then echo "this test takes two monitors, not $SAVER_WINE_MONITORS" >&2; exit 1; fi
screen=${monitors[0]}  # the primary: what saver-lib's checks look for
second=${monitors[1]}
desk=${SAVER_XVFB_SIZE%x*}
wine_session_start || exit 1
# The session is this test's alone: it ends with the test.
trap 'cleanup; wine_session_stop' EXIT

rm -rf "$work"
mkdir -p "$work/render" "$work/shots"
"$tools/demo-pictures" "$work/pictures" >/dev/null || exit 1
name=twomonitors  # Wine names the X window class after the file in lower case
cat >"$work/$name.json" <<'JSON'
{
  "globals": {"Version": "Two monitors 1", "Quality": true},
  "startup": {"picture": "pictures/startup.jpg", "StartUpDisplayTime": 30000, "StartUpTransitionSpeed": 20},
  "backgrounds": [
    {"picture": "pictures/bg-sunset.jpg", "UseFullScreen": true, "BgTranstype": 3, "BgImgSpeed": 20,
     "BgImgTrnTime": 15000}
  ]
}
JSON
scr="$work/$name.scr"
"$tools/mksaver" "$work/$name.json" "$scr" --engine "$engine" >/dev/null || exit 1
shot_at=5
"$tools/saver-render" "$scr" --size "$screen" --at $((shot_at * 1000)) --out "$work/render" || exit 1
frame="$work/render/at-$((shot_at * 1000)).png"

xsetroot -solid '#808080'
# region SHOT WxH+X+Y: that part of a raw desk screenshot, as raw rgb.
region() { convert -size "$desk" -depth 8 "rgb:$1" -crop "$2" +repage -depth 8 rgb:-; }
# colour SHOT WxH+X+Y: "black", "grey" or "mixed".
colour() {
  local c
  c=$(convert -size "$desk" -depth 8 "rgb:$1" -crop "$2" +repage -format '%[fx:minima*255],%[fx:maxima*255]' info:)
  case "$c" in 0,0) echo black ;; 128,128) echo grey ;; *) echo "mixed ($c)" ;; esac
}
second_area="$second+${screen%x*}+0"
below_area="${second%x*}x$((${screen#*x} - ${second#*x}))+${screen%x*}+${second#*x}"
import -window root -depth 8 "rgb:$work/shots/before.rgb"
[ "$(colour "$work/shots/before.rgb" "$second_area")" = grey ]
check "before the run the second monitor shows the grey root" $?

# launch X Y: the pointer at X, Y on the desk, then "/s" in the background.
launch() {
  wait_no_saver_window
  xdotool mousemove "$1" "$2"
  timeout --kill-after=5 60 wine "$scr" /s >/dev/null 2>&1 &
  pid=$!
  started+=("$pid")
}
over_second_x=$((${screen%x*} + ${second%x*} / 2))
over_second_y=$((${second#*x} / 2))

launch "$over_second_x" "$over_second_y"
wait_saver_window
check "\"/s\" covers the primary monitor" $?
sleep "$((shot_at - 1))"
shot="$work/shots/desk.rgb"
import -window root -depth 8 "rgb:$shot"
convert -depth 8 "$frame" rgb:- | cmp -s - <(region "$shot" "$screen+0+0")
same=$?
[ $same -ne 0 ] && convert -size "$desk" -depth 8 "rgb:$shot" "$work/shots/desk.png" &&
  echo "  $work/shots/desk.png: the primary differs from $frame"
check "the primary shows saver-render's frame at $shot_at s" $same
[ "$(colour "$shot" "$second_area")" = black ]
check "the second monitor is black" $?
[ "$(colour "$shot" "$below_area")" = grey ]
check "the strip below the second monitor, on no monitor, is left alone" $?
eval "$(xdotool getmouselocation --shell)"
geometry=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
[ "$geometry" = "$second_area" ]
check "the pointer is over a window of the second monitor's size ($geometry)" $?
xdotool mousemove_relative 1 0
still_running_after "$pid" 1
check "a one-pixel movement over the second monitor does not end the run" $?
ends_promptly "$pid" xdotool key space
check "a key over the second monitor ends the run within $exit_bound_ms ms" $?
[ "${rc:-1}" = 0 ]
check "with exit code 0" $?

for action in "click 1" "mousemove_relative 300 0"; do
  launch "$over_second_x" "$over_second_y"
  wait_saver_window
  check "\"/s\" starts again" $?
  # shellcheck disable=SC2086  # the action and its arguments
  ends_promptly "$pid" xdotool $action
  check "xdotool $action over the second monitor ends the run within $exit_bound_ms ms" $?
  [ "${rc:-1}" = 0 ]
  check "with exit code 0" $?
done

[ "$failures" -eq 0 ]
