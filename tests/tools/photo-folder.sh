#!/usr/bin/env bash
# mksaver --from on a folder of photos from elsewhere: a phone portrait stored on its
# side, a CMYK JPEG, a 12-bit JPEG, a PNG and a 5640 x 3172 photo. The saver is clean,
# its frames show the portrait upright and the large photo whole, and the manifest it
# prints makes the same saver.
# Usage: photo-folder.sh PHOTOS MKSAVER SAVER_INSPECT SAVER_RENDER
set -uo pipefail
photos=$1 mksaver=$2 inspect=$3 render=$4
. "$(dirname "$0")/work-lib.sh"
printf 'MZ stub engine' >engine.scr

"$mksaver" --from "$photos" --fit 1920x1080 --seconds 5 Photos.scr --engine engine.scr >out 2>err ||
  fail "mksaver --from: $(cat err)"
for change in "1-portrait.jpg (startup.picture): turned upright (orientation 6)" \
  "2-cmyk.jpg (backgrounds[1].picture): CMYK to RGB" "3-twelve-bit.jpg (backgrounds[2].picture): 12-bit to 8-bit" \
  "4-drawing.png (backgrounds[3].picture): PNG to JPEG, 320x240" \
  "5-large.jpg (backgrounds[4].picture): 5640x3172 to 1920x1080"; do
  grep -qF "$change" out || fail "no '$change' in: $(cat out)"
done
[ ! -s err ] || fail "no progress bar outside a terminal: $(cat err)"
# The first photo is also the start-up picture: prepared once, packed twice.
[ "$(grep -c "1-portrait.jpg" out)" = 1 ] || fail "the portrait prepared more than once: $(cat out)"
"$inspect" Photos.scr >listing 2>err || fail "saver-inspect: $(cat err)"
[ "$(tail -n 1 listing)" = "checks: clean" ] || fail "not clean: $(tail -n 1 listing)"
[ "$("$inspect" Photos.scr --int BgImgCount)" = 5 ] || fail "BgImgCount"
[ "$("$inspect" Photos.scr --int BgImgTrnTime4)" = 5000 ] || fail "--seconds"

# The printed manifest is the one used: as a manifest it makes the same saver.
"$mksaver" --from "$photos" --fit 1920x1080 --seconds 5 --print-manifest >printed.json 2>err || fail "--print-manifest"
[ "$(grep -c '"picture"' printed.json)" = 6 ] || fail "printed manifest: $(cat printed.json)"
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
# The portrait: 300 wide and 400 high in the middle of the screen, red mark top left.
[ "$(convert frames/at-3000.png -trim -format '%wx%h%O' info:)" = "300x400+810+340" ] ||
  fail "the portrait is $(convert frames/at-3000.png -trim -format '%wx%h%O' info:)"
corners frames/at-3000.png 810 340 1109 739

# The large photo alone in a folder: start-up picture and background, seen whole.
mkdir large
ln -s "$photos/5-large.jpg" large/
"$mksaver" --from large --fit 1920x1080 Large.scr --engine engine.scr >/dev/null 2>err || fail "large: $(cat err)"
"$render" Large.scr --size 1920x1080 --at 3000 --out large-frames || fail "saver-render large"
corners large-frames/at-3000.png 0 0 1919 1079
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
  "printed.json X.scr --fit 10x10" "--from large printed.json X.scr"; do
  "$mksaver" $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "usage error expected for: $args"
done
finish "photo folder"
