#!/usr/bin/env bash
# Photos fitted and filled on the screen saver.scr plays on, pixel for pixel what
# saver-render draws headless at the same size.
#   saver-fit-show.sh ENGINE TOOLS_DIR WORK_DIR
# TOOLS_DIR holds the native mksaver, saver-render and photo-pictures. A saver of two
# backgrounds plays under Wine on the session's Xvfb: a wide photo (1600 x 900)
# fitted, whole inside the screen on its colour, then a tall one (900 x 1600) filled,
# covering the screen cut at the top and bottom; a screenshot of each, well inside
# its still phase, equals saver-render's frame of that moment.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/shot-lib.sh"
engine=$1
tools=$2
work=$3
for tool in mksaver saver-render photo-pictures; do
    [ -x "$tools/$tool" ] || { echo "no native $tool in \"$tools\"" >&2; exit 1; }
done
if [ "${SAVER_XVFB_SIZE##*x}" != 24 ]; then
    echo "the screen is $SAVER_XVFB_SIZE; this test compares 24-bit screenshots" >&2
    exit 1
fi
wine_session_start || exit 1

rm -rf "$work"
mkdir -p "$work/wide" "$work/tall" "$work/render"
"$tools/photo-pictures" "$work/wide" 1 1600 900 >/dev/null || exit 1
"$tools/photo-pictures" "$work/tall" 1 900 1600 >/dev/null || exit 1
name=FitShow
cat >"$work/$name.json" <<'JSON'
{
  "backgrounds": [
    {"picture": "wide/photo-0.jpg", "BgFitted": true, "BgColorR": 20, "BgColorG": 40, "BgColorB": 90,
     "BgImgTrnTime": 12000},
    {"picture": "tall/photo-0.jpg", "BgFilled": true, "BgImgTrnTime": 60000}
  ]
}
JSON
scr="$work/$name.scr"
"$tools/mksaver" "$work/$name.json" "$scr" --engine "$engine" >/dev/null || exit 1

# The moments, in seconds after the window appears: the fitted photo from the start
# until 12 s, the filled one from then on.
fit_at=5
fill_at=18
size=${SAVER_XVFB_SIZE%x*}
"$tools/saver-render" "$scr" --size "$size" --at $((fit_at * 1000)),$((fill_at * 1000)) --out "$work/render" || exit 1

failures=0
check() {  # check CONDITION-TEXT STATUS
    if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
frames=("$work/render/at-$((fit_at * 1000)).png" "$work/render/at-$((fill_at * 1000)).png")
# The fitted frame has the colour in its corner and the photo in its middle; the
# filled one has the photo in both.
corner() { convert "$1" -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
[ "$(corner "${frames[0]}")" = "#14285A" ] && [ "$(corner "${frames[1]}")" != "#14285A" ] &&
    [ "$(raw "${frames[0]}" | md5sum)" != "$(raw "${frames[1]}" | md5sum)" ]
check "the rendered frames show the fitted photo on its colour and the filled one over the whole screen" $?

started=()
trap 'for p in "${started[@]}"; do kill "$p" 2>/dev/null; done' EXIT
window_shown() { xwininfo -root -tree 2>/dev/null | grep -qi "(\"$name.scr\" \"$name.scr\")  ${size}+0+0"; }
timeout --kill-after=5 60 wine "$scr" /s >/dev/null 2>&1 &
pid=$!
started+=("$pid")
limit=$(($(now) + 30000000))
shown=1
while [ "$(now)" -lt "$limit" ]; do
    if window_shown; then t0=$(now); shown=0; break; fi
    sleep 0.05
done
check "\"/s\" shows the saver window" $shown
if [ "$shown" -eq 0 ]; then
    shot_equals "$fit_at" "${frames[0]}" fitted
    shot_equals "$fill_at" "${frames[1]}" filled
    xdotool key space
    for ((i = 0; i < 150; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid"
    check "a key ends the run with exit code 0" $?
fi
[ "$failures" -eq 0 ]
