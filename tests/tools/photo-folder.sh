#!/usr/bin/env bash
# mksaver --from on a folder of photos from elsewhere: a phone portrait stored on its
# side, a CMYK JPEG, a 12-bit JPEG, a PNG, a 5640 x 3172 photo, an SVG drawing and a
# text file. Every file gets its line, the saver is clean, its frames show the portrait
# upright and the large photo whole, a narrow photo after a wide one leaves nothing of
# it beside it, and the manifest it prints makes the same saver.
# Usage: photo-folder.sh PHOTOS MKSAVER SAVER_INSPECT SAVER_RENDER
set -uo pipefail
photos=$1 mksaver=$2 inspect=$3 render=$4
. "$(dirname "$0")/work-lib.sh"
printf 'MZ stub engine' >engine.scr

mkdir folder
for f in "$photos"/*; do ln -s "$f" folder/; done
printf '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><rect width="64" height="48" fill="red"/></svg>' \
  >folder/6-drawing.svg
echo "taken in May" >folder/notes.txt
photos=$PWD/folder
"$mksaver" --from "$photos" --fit 1920x1080 --seconds 5 Photos.scr --engine engine.scr >out 2>err ||
  fail "mksaver --from: $(cat err)"
for line in "prepared $photos/1-portrait.jpg (backgrounds[0].picture): turned upright (orientation 6)" \
  "prepared $photos/2-cmyk.jpg (backgrounds[1].picture): CMYK to RGB" \
  "prepared $photos/3-twelve-bit.jpg (backgrounds[2].picture): 12-bit to 8-bit" \
  "prepared $photos/4-drawing.png (backgrounds[3].picture): PNG to JPEG, 320x240" \
  "prepared $photos/5-large.jpg (backgrounds[4].picture): 5640x3172 to 1920x1080" \
  "prepared $photos/6-drawing.svg (backgrounds[5].picture): SVG to JPEG, 64x48" \
  "notes.txt: skipped: not a picture or a sound"; do
  grep -qxF "mksaver: $line" out || fail "no '$line' in: $(cat out)"
done
[ "$(grep -c '^mksaver: ' out)" = 8 ] || fail "not one line a file and the saver's: $(cat out)"
[ ! -s err ] || fail "no progress bar outside a terminal: $(cat err)"
"$inspect" Photos.scr >listing 2>err || fail "saver-inspect: $(cat err)"
[ "$(tail -n 1 listing)" = "checks: clean" ] || fail "not clean: $(tail -n 1 listing)"
[ "$("$inspect" Photos.scr --int BgImgCount)" = 6 ] || fail "BgImgCount"
[ "$("$inspect" Photos.scr --int BgImgTrnTime4)" = 5000 ] || fail "--seconds"
# No start-up picture unless one is named; every transition over the whole screen,
# every picture fitted on the screen it plays on.
[ "$("$inspect" Photos.scr --get StartUpImage)" = false ] || fail "a start-up picture without --startup"
for n in 0 1 2 3 4 5; do
  [ "$("$inspect" Photos.scr --get UseFullScreen$n)" = true ] || fail "UseFullScreen$n"
  [ "$("$inspect" Photos.scr --get BgFitted$n)" = true ] || fail "BgFitted$n"
done

# The printed manifest is the one used: as a manifest it makes the same saver.
"$mksaver" --from "$photos" --fit 1920x1080 --seconds 5 --print-manifest >printed.json 2>err || fail "--print-manifest"
[ "$(grep -c '"picture"' printed.json)" = 6 ] || fail "printed manifest: $(cat printed.json)"
grep -qxF "mksaver: notes.txt: skipped: not a picture or a sound" err || fail "--print-manifest: $(cat err)"
"$mksaver" printed.json Again.scr --engine engine.scr >/dev/null 2>err || fail "the printed manifest: $(cat err)"
cmp -s Photos.scr Again.scr || fail "the printed manifest makes another saver"

# pixel FILE X Y: "R,G,B"
pixel() { convert "$1[1x1+$2+$3]" -format "%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]" info:; }
# corners FILE LEFT TOP RIGHT BOTTOM: red, green, blue and white marks just inside the corners.
corners() {
  local f=$1 l=$2 t=$3 r=$4 b=$5 want got i=0
  for spot in "$((l + 6)) $((t + 6)) 255,0,0" "$((r - 6)) $((t + 6)) 0,255,0" "$((l + 6)) $((b - 6)) 0,0,255" \
    "$((r - 6)) $((b - 6)) 255,255,255"; do
    set -- $spot
    got=$(pixel "$f" "$1" "$2")
    near "$got" "$3" || { fail "$f at $1,$2 is $got, not $3"; }
  done
}
near() {  # near "R,G,B" "R,G,B": every channel within 24
  local IFS=,
  local a=($1) b=($2) k
  for k in 0 1 2; do
    local d=$((a[k] - b[k]))
    [ "${d#-}" -le 24 ] || return 1
  done
}
"$render" Photos.scr --size 1920x1080 --at 3000 --out frames || fail "saver-render"
# The portrait (300 x 400 as packed) fitted on the screen: 810 wide and 1080 high in
# the middle, red mark top left.
[ "$(convert frames/at-3000.png -trim -format '%wx%h%O' info:)" = "810x1080+555+0" ] ||
  fail "the portrait is $(convert frames/at-3000.png -trim -format '%wx%h%O' info:)"
corners frames/at-3000.png 555 0 1364 1079

# --startup, --transitions by turns, --shuffle: the same pictures in another order.
"$mksaver" --from "$photos" --startup "$photos/5-large.jpg" --fit 1920x1080 --transitions wiperight,Clock \
  Chosen.scr --engine engine.scr >out 2>err || fail "--startup: $(cat err)"
[ "$("$inspect" Chosen.scr --get StartUpImage)" = true ] || fail "--startup: no start-up picture"
[ "$("$inspect" Chosen.scr --get StartUpFile)" = 5-large.jpg ] || fail "--startup: StartUpFile"
for n in 0 2 4; do [ "$("$inspect" Chosen.scr --int BgTranstype$n)" = 1 ] || fail "WipeRight as $n"; done
for n in 1 3 5; do [ "$("$inspect" Chosen.scr --int BgTranstype$n)" = 38 ] || fail "Clock as $n"; done
names() { grep -o '"picture": "[^"]*"' "$1" | sort; }
order=$(grep -o '"picture": "[^"]*"' printed.json)
shuffled=0
for try in 1 2 3 4 5 6 7 8; do  # 720 orders: eight in name order by chance is 1 in 10^22
  "$mksaver" --from "$photos" --shuffle --print-manifest >shuffled.json 2>/dev/null || fail "--shuffle"
  [ "$(names shuffled.json)" = "$(names printed.json)" ] || fail "--shuffle changed the pictures"
  [ "$(grep -o '"picture": "[^"]*"' shuffled.json)" != "$order" ] && shuffled=1 && break
done
[ $shuffled = 1 ] || fail "--shuffle kept name order eight times"

# A wide photo, then a portrait by transitions that draw only their own area: once in,
# the portrait stands fitted on black, nothing of the wide photo beside it.
mkdir strip
ln -s "$photos/5-large.jpg" strip/1-wide.jpg
ln -s "$photos/1-portrait.jpg" strip/2-narrow.jpg
for t in EllipseOut BoxOut SlideInFromRight SweepFromLeft DiagonalFromTopLeft; do
  "$mksaver" --from strip --fit 1920x1080 --seconds 30 --transitions Immediate,$t Strip.scr --engine engine.scr \
    >/dev/null 2>err || fail "$t: $(cat err)"
  "$render" Strip.scr --size 1920x1080 --at 1000,45000 --out strip-$t >/dev/null || fail "saver-render $t"
  [ "$(pixel strip-$t/at-1000.png 400 540)" != 0,0,0 ] || fail "$t: the wide photo is black at 400,540"
  [ "$(convert strip-$t/at-45000.png -trim -format '%wx%h%O' info:)" = "810x1080+555+0" ] ||
    fail "$t: beside the portrait: $(convert strip-$t/at-45000.png -trim -format '%wx%h%O' info:)"
done

# The large photo alone in a folder, seen whole.
mkdir large
ln -s "$photos/5-large.jpg" large/
"$mksaver" --from large --fit 1920x1080 Large.scr --engine engine.scr >/dev/null 2>err || fail "large: $(cat err)"
"$render" Large.scr --size 1920x1080 --at 3000 --out large-frames || fail "saver-render large"
corners large-frames/at-3000.png 0 0 1919 1079
# --pan-zoom: every picture zooms while it is held, so two frames of the hold differ;
# without it the key is left out and the picture stands still.
"$mksaver" --from large --fit 1920x1080 --pan-zoom PanZoom.scr --engine engine.scr >/dev/null 2>err ||
  fail "--pan-zoom: $(cat err)"
[ "$("$inspect" PanZoom.scr --int BgPanZoom0)" = 9010 ] || fail "--pan-zoom: BgPanZoom0"
"$inspect" PanZoom.scr | grep -qx "  BgPanZoom0=9010" || fail "saver-inspect does not list BgPanZoom0"
[ -z "$("$inspect" Large.scr --get BgPanZoom0)" ] || fail "BgPanZoom0 without --pan-zoom"
"$render" PanZoom.scr --size 480x270 --at 3000,3025 --out pan-frames >/dev/null || fail "saver-render --pan-zoom"
cmp -s pan-frames/at-3000.png pan-frames/at-3025.png && fail "--pan-zoom: the hold stands still"
"$render" Large.scr --size 480x270 --at 3000,3025 --out still-frames >/dev/null || fail "saver-render still"
cmp -s still-frames/at-3000.png still-frames/at-3025.png || fail "without --pan-zoom the hold moves"
# With "fill" on a square box it covers the box and is cut to it.
"$mksaver" --from large --fit "500x500 fill" Filled.scr --engine engine.scr >out 2>err || fail "fill: $(cat err)"
grep -qF "5640x3172 to 500x500" out || fail "fill: $(cat out)"

# Music from a folder; what the folder mode refuses.
mkdir music empty
sox -n -r 8000 -c 1 -b 16 music/a.wav synth 0.2 sine 440
"$mksaver" --from large --music music Music.scr --engine engine.scr >/dev/null 2>err || fail "music: $(cat err)"
[ "$("$inspect" Music.scr --int AudioNo)" = 1 ] || fail "AudioNo"
"$mksaver" --from empty Empty.scr --engine engine.scr >/dev/null 2>err
[ $? -eq 1 ] && [ "$(cat err)" = "mksaver: no pictures in 'empty'" ] || fail "an empty folder: $(cat err)"
"$mksaver" --from nowhere Gone.scr --engine engine.scr >/dev/null 2>err
[ $? -eq 1 ] && [ "$(cat err)" = "mksaver: cannot read the photos folder 'nowhere'" ] || fail "no folder: $(cat err)"
for args in "--from large --fit 1920 X.scr" "--from large --seconds -1 X.scr" "--from large" \
  "printed.json X.scr --fit 10x10" "--from large printed.json X.scr" "--from large --transitions Dissolve,Fade X.scr" \
  "--from large --transitions X.scr" "printed.json X.scr --shuffle" "printed.json X.scr --startup a.jpg" \
  "printed.json X.scr --pan-zoom"; do
  "$mksaver" $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "usage error expected for: $args"
done
"$mksaver" --from large --fit 1920 X.scr >/dev/null 2>err
grep -qF "mksaver: --fit '1920': expects WxH or \"WxH fill\"" err || fail "--fit 1920: $(cat err)"
"$mksaver" --from large --transitions Dissolve,Fade X.scr >/dev/null 2>err
grep -qF "mksaver: --transitions: 'Fade' is no transition; the names are: Immediate, WipeRight," err ||
  fail "--transitions Fade: $(cat err)"
finish "photo folder"
