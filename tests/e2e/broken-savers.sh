#!/usr/bin/env bash
# The Wine selection of the broken-saver corpus, each played with "/s" by broken_run:
# its error boxes and report as the corpus states them, no crash, an end within the
# bound, no file left.
#   broken-savers.sh BROKEN_SAVERS ENGINE BROKEN_RUN
# BROKEN_SAVERS is the native tool that writes the corpus (tools/broken-savers).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
tool=$1 engine=$2 runner=$3
[ -x "$tool" ] || { echo "broken-savers.sh: no $tool (build the native tools first)" >&2; exit 1; }
wine_session_start || exit 1

work="$SAVER_WINE_DIR/e2e-broken"
rm -rf "$work"
"$tool" "$work" --engine "$engine" --wine >/dev/null || exit 1
failures=0
while IFS=$'\t' read -r name errors reports _broken shows; do
  echo "== $name: $shows"
  timeout --kill-after=5 120 wine "$runner" "$(winepath -w "$work/$name.scr")" 6000 "$errors" "$reports"
  rc=$?
  [ $rc -eq 0 ] || { echo "FAILED: $name (exit $rc)"; failures=$((failures + 1)); }
done <"$work/cases.txt"
echo "broken savers under Wine: $failures failed"
[ $failures -eq 0 ]
