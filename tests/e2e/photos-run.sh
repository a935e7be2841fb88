#!/usr/bin/env bash
# A slide show of camera photos under Wine at 1920 x 1080: savers of 100 and of 30
# backgrounds of 4000 x 3000 (about 3 MB of JPEG each, 300 MB for the 100), placed, immediate, 1.5 s a
# picture, played with "/s". For each:
#   - the first background is on the screen within 2 s of the start of saver.scr;
#   - the pictures change on time: at least three changes, each within 2.5 s of the
#     one before;
#   - the peak resident memory of the saver's process (VmHWM) stays below 400 MB;
#   - a key ends the run, window and process, within 0.6 s with exit code 0, and
#     no file is left in the temporary folder (the saver file is read where it is:
#     none is made).
#   photos-run.sh ENGINE TOOLS_DIR WORK_DIR
# The pictures and savers are made once per build folder. The screen size differs
# from the shared Wine session's, so the test has a prefix and an Xvfb of its own.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
engine=$(realpath "$1")
tools=$2
mkdir -p "$3" && work=$(cd "$3" && pwd) || exit 1
export SAVER_WINE_DIR="$work/wine"
export SAVER_XVFB_SIZE=1920x1080x24
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
for tool in mksaver photo-pictures; do
    [ -x "$tools/$tool" ] || { echo "no native $tool in \"$tools\"" >&2; exit 1; }
done
mkdir -p "$work/pictures"
if [ ! -f "$work/pictures/done" ]; then
    "$tools/photo-pictures" "$work/pictures" 10 4000 3000 || exit 1
    touch "$work/pictures/done"
fi
# make_saver COUNT: $work/Photos<COUNT>.scr, remade when the engine is newer.
make_saver() {
    local n=$1 scr="$work/Photos$1.scr" i
    [ "$scr" -nt "$engine" ] && return 0
    {
        echo '{"backgrounds": ['
        for ((i = 0; i < n; i++)); do
            printf '  {"picture": "pictures/photo-%d.jpg", "BgTranstype": 0, "BgImgSpeed": 20, "BgImgTrnTime": 1500}%s\n' \
                $((i % 10)) "$([ $i -lt $((n - 1)) ] && echo ,)"
        done
        echo ']}'
    } >"$work/Photos$n.json"
    "$tools/mksaver" "$work/Photos$n.json" "$scr" --engine "$engine" >/dev/null
}
make_saver 100 && make_saver 30 || exit 1

wine_session_start || exit 1
# Wine's own processes start with the first program of a session: not the saver's time.
wine reg query 'HKCU\Software' >/dev/null 2>&1
# The session is this test's alone: it ends with the test.
trap 'cleanup; wine_session_stop' EXIT
screen=1920x1080  # what saver-lib's checks look for
temp_files() { find "$WINEPREFIX"/drive_c/users/*/Temp -type f 2>/dev/null | sort; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds
# A fingerprint of the middle of the screen: each photo gives its own.
middle() { import -window root -crop 240x240+840+420 -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-12; }
black=$(convert -size 240x240 xc:black -depth 8 rgb:- | md5sum | cut -c1-12)

# play COUNT
play() {
    local n=$1 name="Photos$1.scr" scr="$work/Photos$1.scr"
    local before launched pid t0 limit shown first last changes=0 late=0 gap seen hwm host
    echo "== $n photos"
    before=$(temp_files)
    launched=$(now)
    timeout --kill-after=5 90 wine "$scr" /s >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    limit=$(($(now) + 30000000))
    t0=
    while [ "$(now)" -lt "$limit" ]; do
        if xwininfo -root -tree 2>/dev/null | grep -qiF "(\"$name\" \"$name\")  1920x1080+0+0"; then t0=$(now); break; fi
        sleep 0.05
    done
    [ -n "$t0" ]
    check "\"/s\" shows the saver window" $?
    [ -n "$t0" ] || return
    # Samples of the screen for about 9 s: when the first background appears and
    # when each later picture replaces the one before.
    first= last= seen=$black
    while [ $(($(now) - t0)) -lt 9000000 ]; do
        shown=$(middle)
        if [ "$shown" != "$seen" ] && [ "$shown" != "$black" ]; then
            local at=$(($(now) - t0))
            if [ -z "$first" ]; then
                first=$at
            else
                changes=$((changes + 1))
                gap=$((at - last))
                [ "$gap" -le 2500000 ] || late=$((late + 1))
            fi
            last=$at
            seen=$shown
        fi
    done
    host=$(pgrep -x "${name:0:15}" | head -n 1)
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$host/status" 2>/dev/null)
    echo "window $(((t0 - launched) / 1000)) ms after the start; first background $((first / 1000)) ms after the" \
        "window; $changes changes; peak resident memory ${hwm:-?} kB"
    [ -n "$first" ] && [ $((t0 - launched + first)) -le 2000000 ]
    check "the first background is on the screen within 2 s of the start" $?
    [ "$changes" -ge 3 ] && [ "$late" -eq 0 ]
    check "the pictures change on time ($changes changes, $late late)" $?
    [ -n "$hwm" ] && [ "$hwm" -lt 409600 ]
    check "the peak resident memory is below 400 MB" $?
    [ "$(temp_files)" = "$before" ]
    check "the run makes no private copy of the saver file" $?
    ends_promptly "$pid" xdotool key space && [ "$rc" = 0 ]
    check "a key ends the run within $exit_bound_ms ms with exit code 0" $?
    [ "$(temp_files)" = "$before" ]
    check "no file is left in the temporary folder" $?
}
play 100
play 30
[ "$failures" -eq 0 ]
