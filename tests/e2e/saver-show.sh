#!/usr/bin/env bash
# saver.scr's show on the screen, pixel for pixel what saver-render draws headless.
#   saver-show.sh ENGINE TOOLS_DIR WORK_DIR COVER_WINDOW
# TOOLS_DIR holds the native mksaver, saver-render and demo-pictures; COVER_WINDOW is
# the Windows program that covers part of the screen for a while. A saver with a
# start-up image held 4 s, two backgrounds with pauses of 15 s and a still logo drawn
# through a mask plays twice under Wine on the session's Xvfb:
#   1. screenshots of the start-up image, of background 0 and of background 1, each
#      well inside its still phase, equal saver-render's frames of the same moments;
#      background 1 is first covered in part by another program's window, which the
#      screenshot while covered shows: once it has gone the still frame, which
#      presents nothing, is whole again;
#   2. the run makes no private copy of the saver file (it is read where it is), and
#      after a key ends the run no file of the run is left in the temporary folder;
#   3. with "BgFullScreen" set in the saver's per-user key, a second run starts (the
#      first run's mutex is gone) and its screenshot of background 0 equals the
#      frame rendered with that override.
# Wine's real time lags the virtual time by about a second at the show's start (the
# backgrounds are decoded then), so every screenshot is taken five seconds or more
# from both ends of its phase.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/shot-lib.sh"
engine=$1
tools=$2
work=$3
cover=$4
for tool in mksaver saver-render demo-pictures; do
    if [ ! -x "$tools/$tool" ]; then
        echo "no native $tool in \"$tools\" (build the native tools first and pass SAVER_TOOLS_DIR)" >&2
        exit 1
    fi
done
# The frames are rendered in true colour: the screen must be too.
if [ "${SAVER_XVFB_SIZE##*x}" != 24 ]; then
    echo "the screen is $SAVER_XVFB_SIZE; this test compares 24-bit screenshots" >&2
    exit 1
fi
wine_session_start || exit 1

rm -rf "$work"
mkdir -p "$work/render" "$work/shots"
"$tools/demo-pictures" "$work/pictures" >/dev/null || exit 1
name=StillShow
cp "$here/still-show.json" "$work/$name.json"
scr="$work/$name.scr"
"$tools/mksaver" "$work/$name.json" "$scr" --engine "$engine" >/dev/null || exit 1

# The moments, in seconds after the window appears. Virtual time: the start-up image
# from 1 s to 5 s; background 0 comes in until about 7.5 s and stays until 20 s;
# background 1 is in by about 25 s and stays until 40 s.
startup_at=3
bg0_at=13
bg1_at=31
size=${SAVER_XVFB_SIZE%x*}
"$tools/saver-render" "$scr" --size "$size" --at $((startup_at * 1000)),$((bg0_at * 1000)),$((bg1_at * 1000)) \
    --out "$work/render/plain" || exit 1
"$tools/saver-render" "$scr" --size "$size" --at $((bg0_at * 1000)) --override BgFullScreen=1 \
    --out "$work/render/stretched" || exit 1

failures=0
check() {  # check CONDITION-TEXT STATUS
    if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# The reference frames differ from each other and from a black screen: a screenshot
# can only match the one of its own phase.
black=$(convert -size "$size" xc:black -depth 8 rgb:- | md5sum)
frames=("$work/render/plain/at-$((startup_at * 1000)).png" "$work/render/plain/at-$((bg0_at * 1000)).png"
        "$work/render/plain/at-$((bg1_at * 1000)).png" "$work/render/stretched/at-$((bg0_at * 1000)).png")
sums=$( (echo "$black"; for f in "${frames[@]}"; do raw "$f" | md5sum; done) | sort -u | wc -l)
[ "$sums" -eq 5 ]
check "the rendered frames of the four moments differ from each other and from black" $?

key="HKCU\\Software\\ScreenSaver\\$name"
started=()
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
    wine reg delete "$key" /f >/dev/null 2>&1
}
trap cleanup EXIT
wine reg delete "$key" /f >/dev/null 2>&1

temp_files() { (shopt -s nullglob; cd "$WINEPREFIX/drive_c/users" && ls -1d -- */Temp/* */Temp/.[!.]* 2>/dev/null | sort); }
window_shown() { xwininfo -root -tree 2>/dev/null | grep -qi "(\"$name.scr\" \"$name.scr\")  ${size}+0+0"; }
# start: saver.scr /s in the background, bounded; its pid in $pid, and $t0 the moment
# its window is on the X server.
start() {
    timeout --kill-after=5 90 wine "$scr" /s >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    local limit=$(($(now) + 30000000))
    while [ "$(now)" -lt "$limit" ]; do
        if window_shown; then t0=$(now); return 0; fi
        sleep 0.05
    done
    return 1
}
# end_run: a key ends the run with exit code 0, having made no temporary file.
end_run() {
    xdotool key space
    local i rc=
    for ((i = 0; i < 150; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; break; fi
        sleep 0.1
    done
    [ "$rc" = 0 ]
    check "a key ends the run with exit code 0" $?
    [ -z "$run_files" ]
    ok=$?
    check "the run made no temporary file${run_files:+ (made: $(echo $run_files))}" $ok
    local left
    left=$(comm -13 <(printf '%s\n' "$before") <(temp_files))
    [ -z "$left" ]
    check "no file of the run is left in the temporary folder${left:+ ($left)}" $?
}
# run_files: what the run added to the temporary folder while it played.
note_run_files() { run_files=$(comm -13 <(printf '%s\n' "$before") <(temp_files)); }

before=$(temp_files)
start
check "\"/s\" shows the saver window" $?
shot_equals "$startup_at" "${frames[0]}" startup
note_run_files
shot_equals "$bg0_at" "${frames[1]}" background-0
# Background 1 is still from about 25 s: a window over it from 26 s for 2 s.
sleep_until 26
wine "$cover" 300 200 400 300 2000 >"$work/cover.log" 2>&1 &
cover_pid=$!
started+=("$cover_pid")
sleep_until 27
import -window root -depth 8 "rgb:$work/shots/covered.rgb"
raw "${frames[2]}" | cmp -s - "$work/shots/covered.rgb"
[ $? -ne 0 ]
check "another program's window covers part of background 1" $?
wait "$cover_pid"
ok=$?
check "the covering window came and went ($(cat "$work/cover.log"))" $ok
kill -0 "$pid" 2>/dev/null
check "the saver runs on under the other program's window" $?
shot_equals "$bg1_at" "${frames[2]}" background-1-uncovered
end_run

wine reg add "$key" /v BgFullScreen /t REG_DWORD /d 1 /f >/dev/null 2>&1
check "the override is written" $?
before=$(temp_files)
start
check "a second \"/s\" after the first one's end shows the saver window" $?
sleep_until 2
note_run_files
shot_equals "$bg0_at" "${frames[3]}" background-0-full-screen
end_run

[ "$failures" -eq 0 ]
