#!/usr/bin/env bash
# The engine is a 32-bit GUI program whose image leaves room for a package at 620000.
set -u
scr=$1
kind=$(file -b "$scr")
size=$(stat -c %s "$scr")
echo "$scr: $size bytes; $kind"
case "$kind" in
  "PE32 executable (GUI) Intel 80386"*) ;;
  *) echo "not a PE32 i386 GUI executable" >&2; exit 1 ;;
esac
if [ "$size" -ge 620000 ]; then echo "image of $size bytes leaves no room for a package (limit 620000)" >&2; exit 1; fi
# Large-address-aware: 4 GB of address space on 64-bit Windows.
i686-w64-mingw32-objdump -p "$scr" | grep -q 'large address aware' || { echo "not large-address-aware" >&2; exit 1; }
echo "large-address-aware"

# Its resources: the program icon with both images, and the manifest that makes it
# DPI aware and asks for the common controls of the current visual style.
rc=$(i686-w64-mingw32-windres -i "$scr" -O rc 2>/dev/null)
grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$rc" || { echo "no program icon" >&2; exit 1; }
grep -q 'Has 2 elements' <<<"$rc" || { echo "the program icon lacks an image" >&2; exit 1; }
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$rc")
grep -q 'dpiAware' <<<"$manifest" && grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest" &&
  grep -q '6.0.0.0' <<<"$manifest" || { echo "no manifest for DPI awareness and common controls 6" >&2; exit 1; }
echo "icon and manifest present"
