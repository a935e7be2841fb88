#!/usr/bin/env bash
# Writes the engine's icon file from the pixel rows and the palette of
# src/resources/monitor_icon.cpp: one 16-colour image per row set (32 x 32, 16 x 16),
# transparent where a row has ".".
#   make-icon.sh monitor_icon.cpp engine.ico
set -euo pipefail
src=$1
out=$2

mapfile -t large < <(sed -n 's/^ *"\([.0-9A-F]\{32\}\)",$/\1/p' "$src")
mapfile -t small < <(sed -n 's/^ *"\([.0-9A-F]\{16\}\)",$/\1/p' "$src")
mapfile -t palette < <(sed -n '/kIconPalette\[16\] = {/,/};/p' "$src" | grep -o '0x[0-9A-Fa-f]\{6\}')
[ ${#large[@]} -eq 32 ] && [ ${#small[@]} -eq 16 ] && [ ${#palette[@]} -eq 16 ] ||
  { echo "make-icon: expected 32 + 16 rows and 16 colours in $src" >&2; exit 1; }

byte() { printf "\\$(printf '%03o' "$1")"; }
le16() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# Bytes of one image: header, palette, colour rows and mask rows, bottom row first.
image() {
  local size=$1; shift
  local rows=("$@") xorStride=$(((size * 4 + 31) / 32 * 4)) andStride=$(((size + 31) / 32 * 4))
  le32 40; le32 "$size"; le32 $((size * 2)); le16 1; le16 4; le32 0
  le32 $(((xorStride + andStride) * size)); le32 0; le32 0; le32 16; le32 0
  local c v
  for c in "${palette[@]}"; do
    v=$((c))
    byte $((v >> 16 & 255)); byte $((v >> 8 & 255)); byte $((v & 255)); byte 0
  done
  local y x row hi lo n
  for ((y = size - 1; y >= 0; y--)); do
    row=${rows[y]}
    for ((x = 0; x < size; x += 2)); do
      hi=${row:x:1}; lo=${row:x+1:1}
      [ "$hi" = . ] && hi=0
      [ "$lo" = . ] && lo=0
      byte $((16#$hi * 16 + 16#$lo))
    done
    for ((n = size / 2; n < xorStride; n++)); do byte 0; done
  done
  for ((y = size - 1; y >= 0; y--)); do
    row=${rows[y]}
    local bits=0 count=0 written=0
    for ((x = 0; x < size; x++)); do
      bits=$((bits << 1))
      [ "${row:x:1}" = . ] && bits=$((bits | 1))
      count=$((count + 1))
      if [ $count -eq 8 ]; then byte $bits; bits=0; count=0; written=$((written + 1)); fi
    done
    for ((n = written; n < andStride; n++)); do byte 0; done
  done
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
image 32 "${large[@]}" >"$tmp/large"
image 16 "${small[@]}" >"$tmp/small"
sizeLarge=$(stat -c %s "$tmp/large")
sizeSmall=$(stat -c %s "$tmp/small")
{
  le16 0; le16 1; le16 2
  byte 32; byte 32; byte 16; byte 0; le16 1; le16 4; le32 "$sizeLarge"; le32 38
  byte 16; byte 16; byte 16; byte 0; le16 1; le16 4; le32 "$sizeSmall"; le32 $((38 + sizeLarge))
  cat "$tmp/large" "$tmp/small"
} >"$out.part"
mv "$out.part" "$out"
