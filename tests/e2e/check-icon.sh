#!/usr/bin/env bash
# The engine's icon file holds the preview's monitor pixel for pixel: each image's
# colours and transparency as the rows of monitor_icon.cpp give them.
#   check-icon.sh monitor_icon.cpp engine.ico
set -u
src=$1
ico=$2
mapfile -t palette < <(sed -n '/kIconPalette\[16\] = {/,/};/p' "$src" | grep -o '0x[0-9A-Fa-f]\{6\}')
status=0
for image in 0:32 1:16; do
  index=${image%:*}
  size=${image#*:}
  mapfile -t rows < <(sed -n "s/^ *\"\([.0-9A-F]\{$size\}\)\",\$/\1/p" "$src")
  expected=$(
    for ((y = 0; y < size; y++)); do
      for ((x = 0; x < size; x++)); do
        c=${rows[y]:x:1}
        if [ "$c" = . ]; then
          echo "$x,$y transparent"
        else
          v=$((palette[16#$c]))
          printf '%d,%d #%02X%02X%02X\n' "$x" "$y" $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255))
        fi
      done
    done
  )
  actual=$(convert "$ico[$index]" txt:- | sed -n 's/^\([0-9]*,[0-9]*\): ([^)]*)  #\([0-9A-F]\{6\}\)\([0-9A-F]\{2\}\).*/\1 #\2 \3/p' |
    awk '{ if ($3 == "00") print $1, "transparent"; else print $1, $2 }')
  if [ "$expected" = "$actual" ]; then
    echo "image $index ($size x $size): as drawn"
  else
    echo "image $index ($size x $size) differs from the rows:" >&2
    diff <(echo "$expected") <(echo "$actual") | head -5 >&2
    status=1
  fi
done
exit $status
