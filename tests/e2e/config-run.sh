#!/usr/bin/env bash
# The configuration dialog of a saver with a package, under Wine on the session's
# Xvfb: what it shows on both pages, what Enter stores, that Esc stores nothing, and
# that a saver run takes the stored choice of full-screen backgrounds.
#   config-run.sh SAVER HELPER OUTDIR
#   SAVER_WINE_DIR names the Windows build folder (see tests/wine/wine-env.sh).
# The screenshots stay in OUTDIR: info.png, general.png, general-corner.png.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
engine=$1
helper=$2
out=$3
wine_session_start || exit 1
mkdir -p "$out"
. "$here/saver-lib.sh"

win() { winepath -w "$1" 2>/dev/null; }
helper() {
  local text rc
  text=$(wine "$helper" "$@" 2>/dev/null)
  rc=$?
  printf '%s' "$text" | tr -d '\r'
  return $rc
}
overrides='HKCU\Software\ScreenSaver\Aqua'
general='HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers'
# reg_value KEY NAME: the value's data as "wine reg query" prints it, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '{ i = index($0, n "    "); if (i) { split(substr($0, i + length(n)), f, " "); print f[2] } }'
}
forget() {
  wine reg delete "$overrides" /f >/dev/null 2>&1
  for v in "Password Delay" "Password Delay Index" "Mouse Threshold" "Mouse Threshold Index" "Mouse Corners" \
           "Mute Sound"; do
    wine reg delete "$general" /v "$v" /f >/dev/null 2>&1
  done
}
# The dialog is up and painted: its picture can be located.
wait_dialog() {
  local i
  for ((i = 0; i < 100; i++)); do
    rect=$(helper locate Aqua ConfigImage) && [ -n "$rect" ] && { sleep 1.5; return 0; }
    sleep 0.2
  done
  return 1
}
# same_pixels SHOT "X Y W H" EXPECTED.ppm: the screen's rectangle is the expected picture.
same_pixels() {
  local x y w h diff
  read -r x y w h <<<"$2"
  diff=$(convert "$1" -crop "${w}x${h}+${x}+${y}" +repage png:- 2>/dev/null |
    compare -metric AE - "$3" null: 2>&1)
  [ "$diff" = 0 ]
}
# click_at "X Y W H" DX DY: a click DX, DY inside the rectangle.
click_at() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
  sleep 0.7
}
start() {
  timeout --kill-after=5 90 wine "$saver" "$@" >/dev/null 2>&1 &
  pid=$!
  started+=("$pid")
}

saver="$out/Aqua.scr"
helper make "$(win "$engine")" "$(win "$saver")" false
check "the saver file is made" $?
helper picture "$(win "$out/picture.ppm")"
helper monitor ---- "$(win "$out/monitor.ppm")"
helper monitor Y--- "$(win "$out/monitor-y.ppm")"

# Enter stores the general values and the overrides.
forget
start /c
wait_dialog
check "\"/c\" shows the dialog" $?
import -window root "$out/info.png"
same_pixels "$out/info.png" "$rect" "$out/picture.ppm"
check "the Information page shows the package's picture stretched over its panel" $?
[ "$(helper text Aqua ConfigForm)" = "Aqua" ]
check "the title is the saver's name" $?
[ "$(helper text Aqua ScrTypeLabel)" = "ScreenSaver Type: BackGround + Logos" ]
check "the type reads backgrounds and logos" $?
[ "$(helper text Aqua Label1)" = "A sea of blue" ] && [ "$(helper text Aqua Label2)" = "Aqua Screen Saver" ] &&
  [ "$(helper text Aqua Label5)" = "Fourth line" ]
check "the package's texts replace the placeholders" $?

# The General tab is the first of the page control.
tabs=$(helper locate Aqua PageControl)
click_at "$tabs" 20 10
monitor=$(helper locate Aqua GenCornersMonitor)
import -window root "$out/general.png"
same_pixels "$out/general.png" "$monitor" "$out/monitor.ppm"
check "the General page shows the corners picture" $?
# The top-left corner's marker: start the saver at once.
click_at "$monitor" 32 28
import -window root "$out/general-corner.png"
same_pixels "$out/general-corner.png" "$monitor" "$out/monitor-y.ppm"
check "a click on a corner marks it" $?

click_at "$tabs" 80 10
bgfull=$(helper locate Aqua BgFull)
click_at "$bgfull" 190 8
xdotool key Return
ends_within "$pid" 20
check "Enter closes the dialog" $?
[ "${rc:-1}" = 0 ]
check "and the run ends with exit code 0" $?
[ "$(reg_value "$overrides" BgFullScreen)" = 0x1 ]
check "BgFullScreen is the check box's state" $?
[ "$(reg_value "$overrides" AudioMute)" = 0x0 ]
check "AudioMute is stored" $?
[ "$(reg_value "$overrides" Option8Logo0)" = 0x12c ] && [ "$(reg_value "$overrides" Option3Logo0)" = 0x4 ] &&
  [ "$(reg_value "$overrides" Option4Logo0)" = 0x6 ]
check "the first logo's values are stored" $?
# The second logo's speed was outside the bar's range and nobody selected it.
[ "$(reg_value "$overrides" Option8Logo1)" = 0xa ] && [ "$(reg_value "$overrides" Option4Logo1)" = 0x2 ]
check "the second logo's values are stored as the package gave them" $?
[ -z "$(reg_value "$overrides" Option8Logo2)" ]
check "no third slot" $?
[ "$(reg_value "$general" "Mouse Corners")" = Y--- ]
check "Mouse Corners holds the clicked corner" $?
[ "$(reg_value "$general" "Password Delay")" = 0x64 ] && [ "$(reg_value "$general" "Password Delay Index")" = 0x1 ] &&
  [ "$(reg_value "$general" "Mouse Threshold")" = 0x64 ] &&
  [ "$(reg_value "$general" "Mouse Threshold Index")" = 0x1 ] && [ "$(reg_value "$general" "Mute Sound")" = 0x0 ]
check "the general values are stored" $?
wine reg query "$overrides" >"$out/overrides.txt" 2>&1
wine reg query "$general" >"$out/general.txt" 2>&1

# Esc stores nothing; "ShowGeneral" opens the General page.
forget
helper make "$(win "$engine")" "$(win "$saver")" true
start /c
wait_dialog
check "\"/c\" shows the dialog again" $?
monitor=$(helper locate Aqua GenCornersMonitor)
import -window root "$out/general-first.png"
same_pixels "$out/general-first.png" "$monitor" "$out/monitor.ppm"
check "\"ShowGeneral\" opens the General page" $?
click_at "$monitor" 32 28
xdotool key Escape
ends_within "$pid" 20
check "Esc closes the dialog" $?
[ "${rc:-1}" = 0 ]
check "with exit code 0" $?
wine reg query "$overrides" >/dev/null 2>&1
[ $? -ne 0 ]
check "Esc stores no overrides" $?
[ -z "$(reg_value "$general" "Mouse Corners")" ]
check "nor the general values" $?

# A saver run with and without the stored choice. The show is one picture in the
# middle of a black screen, or over all of it.
screen=${SAVER_XVFB_SIZE%x*}
# colour_at SHOT X Y: "R G B" of one pixel.
colour_at() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
# is_picture R G B: the picture's colour, give or take what JPEG and 256 colours do to it.
is_picture() { [ "$1" -gt 150 ] && [ "$2" -lt 90 ] && [ "$3" -lt 90 ]; }
saver_run() {  # saver_run SHOT: "/s", a still moment, then a key
  start /s
  local i
  for ((i = 0; i < 150; i++)); do
    xwininfo -root -tree 2>/dev/null | grep -qi "\"aqua.scr\").*${screen}+0+0" && break
    sleep 0.1
  done
  sleep 3
  import -window root "$1"
  xdotool key space
  ends_within "$pid" 20
}
helper show "$(win "$engine")" "$(win "$saver")"
check "the show's saver file is made" $?
forget
saver_run "$out/show-placed.png"
check "a saver run without overrides ends on a key" $?
# shellcheck disable=SC2046  # three numbers
is_picture $(colour_at "$out/show-placed.png" $((${screen%x*} / 2)) $((${screen#*x} / 2)))
check "the picture is in the middle" $?
[ "$(colour_at "$out/show-placed.png" 2 2)" = "0 0 0" ]
check "and the corner is black" $?

start /c
wait_dialog
check "\"/c\" shows the dialog of the show" $?
bgfull=$(helper locate Aqua BgFull)
click_at "$bgfull" 190 8
xdotool key Return
ends_within "$pid" 20
check "Enter stores the choice" $?
[ "$(reg_value "$overrides" BgFullScreen)" = 0x1 ]
check "BgFullScreen is on" $?
saver_run "$out/show-full.png"
check "a saver run with the override ends on a key" $?
# shellcheck disable=SC2046
is_picture $(colour_at "$out/show-full.png" 2 2)
check "the picture now covers the corner" $?

[ "$failures" -eq 0 ]
