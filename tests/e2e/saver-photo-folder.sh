#!/usr/bin/env bash
# A saver made by mksaver --from from photos that need preparing (a phone portrait
# stored on its side, a photo larger than the screen) plays under Wine pixel for
# pixel as saver-render draws it: the portrait upright and fitted on the screen,
# the large photo whole.
#   saver-photo-folder.sh ENGINE TOOLS_DIR WORK_DIR
# TOOLS_DIR holds the native mksaver, saver-render and photo-fixtures.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
. "$here/shot-lib.sh"
engine=$1
tools=$2
work=$3
for tool in mksaver saver-render photo-fixtures; do
    [ -x "$tools/$tool" ] || { echo "no native $tool in \"$tools\"" >&2; exit 1; }
done
[ "${SAVER_XVFB_SIZE##*x}" = 24 ] || { echo "this test compares 24-bit screenshots" >&2; exit 1; }
wine_session_start || exit 1
size=${SAVER_XVFB_SIZE%x*}
screen=$size

rm -rf "$work"
mkdir -p "$work/all" "$work/photos"
"$tools/photo-fixtures" "$work/all" || exit 1
mv "$work/all/1-portrait.jpg" "$work/all/5-large.jpg" "$work/photos/"
scr="$work/photos.scr"  # lower case, like the other runs' savers: saver-lib matches the window title exactly
"$tools/mksaver" --from "$work/photos" --fit "$size" --seconds 12 "$scr" --engine "$engine" >/dev/null || exit 1

# Virtual time (no start-up picture): the portrait as background 0 from the start
# to 12 s, the large photo from about 13 s to 24 s. Each moment is checked to lie
# in a still phase (the same frame 2 s before and after).
moments=(6 19)
at=""
for t in "${moments[@]}"; do at="$at,$((t * 1000 - 2000)),$((t * 1000)),$((t * 1000 + 2000))"; done
"$tools/saver-render" "$scr" --size "$size" --at "${at#,}" --out "$work/render" || exit 1
for t in "${moments[@]}"; do
    cmp -s "$work/render/at-$((t * 1000 - 2000)).png" "$work/render/at-$((t * 1000)).png" &&
        cmp -s "$work/render/at-$((t * 1000 + 2000)).png" "$work/render/at-$((t * 1000)).png"
    check "the show is still around $t s" $?
done
# 3:4 on the screen's height.
portrait=$(convert "$work/render/at-6000.png" -trim -format '%w %h' info:)
[ "${portrait#* }" = "${size#*x}" ] && [ "${portrait% *}" = $(((${size#*x} * 3 + 2) / 4)) ]
check "the portrait stands upright, fitted on the screen ($portrait)" $?
# 16:9 on the screen's width, its top-left mark in the corner of what shows.
large=$(convert "$work/render/at-19000.png" -trim -format '%w %Y' info:)
[ "${large% *}" = "${size%x*}" ]
check "the large photo is seen whole across the screen ($large)" $?
convert "$work/render/at-19000.png[1x1+4+$((${large#* } + 4))]" -format '%[fx:int(255*r)],%[fx:int(255*g)]' info: |
    grep -qE '^2[3-5][0-9],[0-9]{1,2}$'
check "the large photo's red top-left mark shows" $?

start /s
wait_saver_window
check "\"/s\" shows the saver window" $?
t0=$(($(now) - 1000000))
shot_equals 6 "$work/render/at-6000.png" background-portrait
shot_equals 19 "$work/render/at-19000.png" background-large
xdotool key space
ends_within "$pid" 15 && [ "$rc" = 0 ]
check "a key ends the run" $?
[ "$failures" -eq 0 ]
