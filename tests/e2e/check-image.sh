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
