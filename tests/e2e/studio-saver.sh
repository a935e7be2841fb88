#!/usr/bin/env bash
# A saver made in the studio's page plays under Wine pixel for pixel as saver-render
# draws it. The page, in Debian's chromium driven by Playwright (MAKER, a node test),
# makes it with this engine from photos added on the page (one a phone portrait
# stored on its side) and put in another order there, and downloads it;
# saver-inspect finds it clean; its show under Wine on the session's Xvfb equals
# saver-render's frames of the same moments, and the page's preview paused at them.
#   studio-saver.sh ENGINE TOOLS_DIR WORK_DIR MAKER
# TOOLS_DIR holds the native saver-studio, saver-inspect, saver-render and photo-fixtures.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
. "$here/shot-lib.sh"
engine=$1
tools=$2
work=$3
maker=$4
for tool in saver-studio saver-inspect saver-render photo-fixtures; do
    [ -x "$tools/$tool" ] || { echo "no native $tool in \"$tools\"" >&2; exit 1; }
done
[ "${SAVER_XVFB_SIZE##*x}" = 24 ] || { echo "this test compares 24-bit screenshots" >&2; exit 1; }
wine_session_start || exit 1
size=${SAVER_XVFB_SIZE%x*}
screen=$size

# Virtual time (no start-up picture, each picture held 8 s after its transition): the
# CMYK photo, dragged to the front on the page, from the start to 8 s, the portrait
# from about 9 s to 16.5 s, the drawing from about 20 s to 27.5 s. Each moment is
# checked to lie in a still phase (the same frame 2 s before and after).
moments=(4 13 24)
labels=(cmyk portrait drawing)

rm -rf "$work"
mkdir -p "$work/photos"
"$tools/photo-fixtures" "$work/photos" || exit 1
ms=""
for t in "${moments[@]}"; do ms="$ms,$((t * 1000))"; done
STUDIO="$tools/saver-studio" ENGINE="$engine" PHOTOS="$work/photos" OUT="$work" SIZE="$size" MOMENTS="${ms#,}" \
    node --test --test-reporter=spec "$maker"
check "the page makes the saver, downloads it and shows its preview at the moments" $?
scr="$work/studio.scr"  # lower case, like the other runs' savers: saver-lib matches the window title exactly
[ -f "$scr" ] || exit 1
"$tools/saver-inspect" "$scr" >"$work/inspect.txt"
check "saver-inspect finds the saver clean" $?
[ "$("$tools/saver-inspect" "$scr" --int BgImgCount)" = 3 ]
check "the saver shows the three pictures" $?

at=""
for t in "${moments[@]}"; do at="$at,$((t * 1000 - 2000)),$((t * 1000)),$((t * 1000 + 2000))"; done
"$tools/saver-render" "$scr" --size "$size" --at "${at#,}" --out "$work/render" >/dev/null || exit 1
for t in "${moments[@]}"; do
    cmp -s "$work/render/at-$((t * 1000 - 2000)).png" "$work/render/at-$((t * 1000)).png" &&
        cmp -s "$work/render/at-$((t * 1000 + 2000)).png" "$work/render/at-$((t * 1000)).png"
    check "the show is still around $t s" $?
done
frames=()
for t in "${moments[@]}"; do frames+=("$work/render/at-$((t * 1000)).png"); done
[ "$(for f in "${frames[@]}"; do raw "$f" | md5sum; done | sort -u | wc -l)" -eq "${#frames[@]}" ]
check "the frames of the moments differ from each other" $?
# The portrait upright, 3:4 on the screen's height, its red top-left mark where it shows.
portrait=$(convert "${frames[1]}" -trim -format '%w %h %X' info:)
read -r w h x <<<"$portrait"
[ "$h" = "${size#*x}" ] && [ "$w" = $(((${size#*x} * 3 + 2) / 4)) ]
check "the portrait stands upright, fitted on the screen ($portrait)" $?
convert "${frames[1]}[1x1+$((${x#+} + 4))+4]" -format '%[fx:int(255*r)],%[fx:int(255*g)]' info: |
    grep -qE '^2[3-5][0-9],[0-9]{1,2}$'
check "the portrait's red top-left mark shows at its top left" $?

start /s
wait_saver_window
check "\"/s\" shows the saver window" $?
t0=$(($(now) - 1000000))
for i in "${!moments[@]}"; do shot_equals "${moments[$i]}" "${frames[$i]}" "${labels[$i]}"; done
# The page showed the same: its preview paused at each moment equals the screen.
for i in "${!moments[@]}"; do
    cmp -s "$work/preview-$((moments[i] * 1000)).rgb" "$work/shots/${labels[$i]}.rgb"
    check "the page's preview at ${moments[$i]} s equals the screen then" $?
done
xdotool key space
ends_within "$pid" 15 && [ "$rc" = 0 ]
check "a key ends the run" $?
[ "$failures" -eq 0 ]
