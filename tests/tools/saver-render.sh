#!/usr/bin/env bash
# saver-render on the demo saver and on broken ones: frames named by their moment,
# the same frames on every run, overrides, errors and usage.
# Usage: saver-render.sh DEMO_PICTURES MKSAVER SAVER_RENDER DEMO_JSON [--update]
set -uo pipefail
pictures=$1 mksaver=$2 render=$3 manifest=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
fail() { echo "FAIL: $*"; exit 1; }

"$pictures" "$work/demo/pictures" >/dev/null
cp "$manifest" "$work/demo/demo.json"
printf 'MZ stub engine' >"$work/engine.scr"
"$mksaver" "$work/demo/demo.json" "$work/Demo.scr" --engine "$work/engine.scr" >/dev/null || fail mksaver

moments=0,999,1000,4500,9000,21000
for run in a b; do
  "$render" "$work/Demo.scr" --size 320x240 --at "$moments" --out "$work/$run" || fail "render exit $?"
done
for t in 0 999 1000 4500 9000 21000; do
  [ -f "$work/a/at-$t.png" ] || fail "no frame at $t"
  cmp -s "$work/a/at-$t.png" "$work/b/at-$t.png" || fail "frame at $t differs between runs"
done
cmp -s "$work/a/at-0.png" "$work/a/at-999.png" || fail "the screen is not black until 1000 ms"
cmp -s "$work/a/at-999.png" "$work/a/at-1000.png" && fail "no start-up image at 1000 ms"
[ -z "$(ls -A "$TMPDIR")" ] || fail "files left: $(ls "$TMPDIR")"
# The same frames on every machine: the checked-in digests of the demo's frames
# (after a change that is meant to alter them: saver-render.sh ... --update).
digests="$(dirname "$0")/demo-frames.sha256"
(cd "$work/a" && sha256sum at-1000.png at-4500.png at-9000.png at-21000.png) >"$work/digests"
if [ "${5:-}" = "--update" ]; then cp "$work/digests" "$digests"; fi
diff -u "$digests" "$work/digests" || fail "demo frames differ from $digests"

# The user's stretched backgrounds change the frame; a palette screen decodes otherwise.
"$render" "$work/Demo.scr" --size 320x240 --at 9000 --out "$work/full" --override BgFullScreen=1 || fail "override"
cmp -s "$work/a/at-9000.png" "$work/full/at-9000.png" && fail "BgFullScreen made no difference"
"$render" "$work/Demo.scr" --size 320x240 --at 1000 --out "$work/pal" --colors 256 || fail "colors"
cmp -s "$work/a/at-1000.png" "$work/pal/at-1000.png" && fail "256 colours made no difference"
# The override key is named after the saver; another name does not see it.
"$render" "$work/Demo.scr" --size 320x240 --at 9000 --out "$work/other" --override BgFullScreen=1 --name Other ||
  fail "name"
cmp -s "$work/full/at-9000.png" "$work/other/at-9000.png" || fail "--name with its own key"

# A package without AudioNo: the error, a black screen, exit code 2.
{ head -c 620000 /dev/zero; printf 'DataPointer=630000\r\n'; } >"$work/Broken.scr"
truncate -s 630000 "$work/Broken.scr"
printf 'StartUpImage=false\r\nBgImgCount=0\r\n' >>"$work/Broken.scr"
"$render" "$work/Broken.scr" --size 32x24 --at 0,500 --out "$work/broken" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "broken saver exit $rc"
grep -qx "error: '' is not a valid integer value" "$work/err" || fail "error text: $(cat "$work/err")"
[ -f "$work/broken/at-500.png" ] || fail "frames are written after an error"

# A still video window: its black rectangle stands in front of the start-up image.
mkdir -p "$work/video"
printf 'RIFF....AVI LIST' >"$work/video/clip.avi"
cp "$work/demo/pictures/startup.jpg" "$work/video/"
cat >"$work/video/video.json" <<'JSON'
{
  "startup": {"picture": "startup.jpg", "StartUpDisplayTime": 100000},
  "video": {"file": "clip.avi", "VidEffect": 0, "VidHSize": 40, "VidVSize": 30, "VidPosX": 10, "VidPosY": 0,
            "VidOption8": 50}
}
JSON
"$mksaver" "$work/video/video.json" "$work/Video.scr" --engine "$work/engine.scr" >/dev/null || fail "mksaver video"
"$render" "$work/Video.scr" --size 320x240 --at 1000,2000 --out "$work/vid" || fail "render video"
cmp -s "$work/vid/at-1000.png" "$work/a/at-1000.png" || fail "the start-up image differs"
# The video is set up when the start-up phase ends, after 100 s; so not yet here.
"$render" "$work/Video.scr" --size 320x240 --at 101000 --out "$work/vid2" || fail "render video later"
at() { convert "$1[1x1+$2+$3]" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:; }
# The window is 40 x 30 at (150, 105): black inside, the picture around it.
[ "$(at "$work/vid/at-1000.png" 160 120)" != "0,0,0" ] || fail "the start-up image is black at the centre"
[ "$(at "$work/vid2/at-101000.png" 150 105)" = "0,0,0" ] || fail "no video window at its corner"
[ "$(at "$work/vid2/at-101000.png" 189 134)" = "0,0,0" ] || fail "no video window at its far corner"
cmp -s "$work/vid2/at-101000.png" "$work/a/at-1000.png" && fail "no video window"

# Usage errors.
for args in "" "--size 32x24 --at 0 --out $work/u" "$work/Demo.scr --at 0 --out $work/u" \
            "$work/Demo.scr --size 0x24 --at 0 --out $work/u" "$work/Demo.scr --size 32x24 --at x --out $work/u" \
            "$work/Demo.scr --size 32x24 --at 0 --out $work/u --colors 16" \
            "$work/Demo.scr --size 32x24 --at 0 --out $work/u --override X" "$work/missing.scr --size 32x24 --at 0 --out $work/u"; do
  # shellcheck disable=SC2086
  "$render" $args 2>/dev/null
  rc=$?
  [ $rc -eq 1 ] || fail "usage '$args' exit $rc"
done
echo "saver-render: ok"
