#!/usr/bin/env bash
# script/layers on a copy of the tree: it passes on the tree as it is, and fails,
# naming the include, on each planted change that breaks the floors.
#   layers-check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
failures=0

fresh_copy() {
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$source_dir/script" "$source_dir/src" "$source_dir/README.md" "$work/"
}

# expect_failure NAME MESSAGE: the check of the copy fails and says MESSAGE.
expect_failure() {
  local output
  if output=$("$work/script/layers" 2>&1); then
    echo "FAIL $1: script/layers passed"
    failures=$((failures + 1))
  elif ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL $1: the message lacks \"$2\":"
    printf '%s\n' "$output"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

fresh_copy
if "$work/script/layers" >/dev/null; then echo "ok   the tree as it is"; else
  echo "FAIL the tree as it is"; failures=$((failures + 1)); fi

# name | file to change | line appended | what the message names
while IFS='|' read -r name file line message; do
  fresh_copy
  printf '%s\n' "$line" >>"$work/src/$file"
  expect_failure "$name" "$message"
done <<'CASES'
a floor includes one above without a cycle|resources/patterns.cpp|#include "imaging/image.h"|resources/patterns.cpp includes "imaging/image.h": resources/ is not above imaging/
a floor includes the one right above|platform/screen.h|#include "runtime/std_clock.h"|platform/screen.h includes "runtime/std_clock.h": platform/ is not above runtime/
a port includes another|ports/sdl/sdl_loop.h|#include "ports/headless/headless_loop.h"|ports/sdl/sdl_loop.h includes "ports/headless/headless_loop.h": ports/sdl/ is not above ports/headless/
the core includes a port|saver/f_saver.cpp|#include "ports/headless/bitmap_screen.h"|saver/f_saver.cpp includes "ports/headless/bitmap_screen.h": saver/ is not above ports/headless/
CASES

fresh_copy
mkdir "$work/src/extra"
printf '#include "base/errors.h"\n' >"$work/src/extra/stray.cpp"
expect_failure "a folder missing from layers.txt" "extra/stray.cpp lies in no folder of src/layers.txt"

fresh_copy
sed -i 's/^base  /base2 /' "$work/src/layers.txt"
expect_failure "the README's table and layers.txt differ" "the README's layout table differs from src/layers.txt"

rm -rf "$work"
[ "$failures" -eq 0 ]
