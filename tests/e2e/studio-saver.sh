#!/usr/bin/env bash
# A saver made in the studio's page plays under Wine pixel for pixel as saver-render
# draws it. The page, in Debian's chromium driven by Playwright (MAKER, a node test),
# makes it with this engine from photos added there (one a phone portrait stored on
# its side), put in another order, held longer, one with a transition chosen for it,
# with a logo and a sound track, and downloads it; saver-inspect finds it clean; its
# show under Wine on the session's Xvfb equals saver-render's frames of the same
# moments, and the page's preview paused at them; its track sounds from a private
# sound server.
#   studio-saver.sh ENGINE TOOLS_DIR WORK_DIR MAKER
# TOOLS_DIR holds the native saver-studio, saver-inspect, saver-render and photo-fixtures.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
. "$here/shot-lib.sh"
. "$here/pulse-lib.sh"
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

# Virtual time (no start-up picture, each picture held 12 s after its transition): the
# CMYK photo, dragged to the front on the page, from the start to 12 s; the portrait,
# in by its clock hand, from about 14 s to 26 s; the drawing from about 29.5 s to
# 42 s; the logo all along. Each moment is checked to lie in a still phase (the same
# frame 2 s before and after).
moments=(6 20 36)
labels=(cmyk portrait drawing)

rm -rf "$work"
mkdir -p "$work/photos" "$work/media"
pids=()
trap 'cleanup; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT
"$tools/photo-fixtures" "$work/photos" || exit 1
# The logo magenta, which no photo has; its mask a disc; the track 2 s of 660 Hz.
convert -size 96x96 xc:'#FF00FF' "$work/media/logo.png" &&
    convert -size 96x96 xc:black -fill white -draw 'circle 48,48 48,4' "$work/media/mask.png" &&
    sox -n -r 22050 -c 1 -b 16 "$work/media/tone.wav" synth 2 sine 660 vol 0.5 || exit 1
ms=""
for t in "${moments[@]}"; do ms="$ms,$((t * 1000))"; done
STUDIO="$tools/saver-studio" ENGINE="$engine" PHOTOS="$work/photos" MEDIA="$work/media" OUT="$work" SIZE="$size" \
    MOMENTS="${ms#,}" \
    node --test --test-reporter=spec "$maker"
check "the page makes the saver, downloads it and shows its preview at the moments" $?
scr="$work/studio.scr"  # lower case, like the other runs' savers: saver-lib matches the window title exactly
[ -f "$scr" ] || exit 1
"$tools/saver-inspect" "$scr" >"$work/inspect.txt"
check "saver-inspect finds the saver clean" $?
[ "$("$tools/saver-inspect" "$scr" --int BgImgCount)" = 3 ]
check "the saver shows the three pictures" $?
[ "$("$tools/saver-inspect" "$scr" --int NumberOfLogos)" = 1 ] && [ "$("$tools/saver-inspect" "$scr" --int AudioNo)" = 1 ]
check "the saver has the logo and the track" $?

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
for i in "${!frames[@]}"; do
    [ "$(convert "${frames[$i]}" -format '%[pixel:p{1,1}]' info:)" = 'srgb(254,0,254)' ]
    check "the logo shows at the top left at ${moments[$i]} s" $?
done
# The portrait upright, 3:4 on the screen's height (the logo covered up to measure it),
# its red top-left mark where it shows.
portrait=$(convert "${frames[1]}" -fill black -draw 'rectangle 0,0 95,95' -trim -format '%w %h %X' info:)
read -r w h x <<<"$portrait"
[ "$h" = "${size#*x}" ] && [ "$w" = $(((${size#*x} * 3 + 2) / 4)) ]
check "the portrait stands upright, fitted on the screen ($portrait)" $?
convert "${frames[1]}[1x1+$((${x#+} + 4))+4]" -format '%[fx:int(255*r)],%[fx:int(255*g)]' info: |
    grep -qE '^2[3-5][0-9],[0-9]{1,2}$'
check "the portrait's red top-left mark shows at its top left" $?

pulse_start
check "the sound server runs" $?
record_start "$work/rec.raw"
check "the recording runs" $?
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
record_stop "$work/rec.raw" "$work/rec.wav"
# The track and the pause of a second after it, over and over until the key: the
# tone heard each time for 2 s (the last one may be cut short), a second apart.
mapfile -t sounds < <("$here/sound-segments.sh" "$work/rec.wav")
printf 'heard (start end Hz): %s\n' "${sounds[@]}"
tones=0 spaced=0 last_end=
for sound in "${sounds[@]}"; do
    read -r s e f <<<"$sound"
    in_range "$f" 620 700 && in_range "$(awk -v a="$s" -v b="$e" 'BEGIN { print b - a }')" 1.8 2.2 && tones=$((tones + 1))
    [ -n "$last_end" ] && in_range "$(awk -v a="$last_end" -v b="$s" 'BEGIN { print b - a }')" 0.9 1.5 && spaced=$((spaced + 1))
    last_end=$e
done
[ "${#sounds[@]}" -ge 5 ] && [ "$tones" -ge $((${#sounds[@]} - 1)) ] && [ "$spaced" -eq $((${#sounds[@]} - 1)) ]
check "the track's 2 s of 660 Hz sound again and again, a second apart ($tones of ${#sounds[@]} whole, $spaced gaps of a second)" $?
[ "$failures" -eq 0 ]
