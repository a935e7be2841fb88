#!/usr/bin/env bash
# The demo saver as script/demo makes it: pictures, manifest, mksaver, saver-inspect.
# Usage: demo-saver.sh DEMO_PICTURES MKSAVER SAVER_INSPECT DEMO_JSON
set -euo pipefail
pictures=$1 mksaver=$2 inspect=$3 manifest=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
"$pictures" "$work/demo/pictures"
cp "$manifest" "$work/demo/demo.json"
printf 'MZ stub engine' >"$work/engine.scr"
"$mksaver" "$work/demo/demo.json" "$work/Demo.scr" --engine "$work/engine.scr"
"$inspect" "$work/Demo.scr" >"$work/listing"
tail -n 1 "$work/listing" | grep -qx "checks: clean"
# Every blob of the demo is a picture.
blobs=$(grep -cE '^ +[0-9]+ +[0-9]+  [A-Za-z0-9]+/[A-Za-z0-9]+ ' "$work/listing")
pictures=$(grep -cE ' JPEG picture$' "$work/listing")
[ "$blobs" -ge 10 ] && [ "$blobs" -eq "$pictures" ] || { echo "blobs: $blobs, pictures: $pictures"; exit 1; }
[ "$("$inspect" "$work/Demo.scr" --true ImageScr)" = true ]
[ "$("$inspect" "$work/Demo.scr" --int BgImgCount)" -ge 6 ]
echo "demo saver: clean, $blobs pictures"
