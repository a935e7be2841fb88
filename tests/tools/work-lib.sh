#!/usr/bin/env bash
# Sourced by the tool tests: a private work folder, also the temporary folder, that
# goes when the test ends; the current folder is it. fail counts what went wrong,
# finish NAME ends the test with its summary and exit code.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  [ -z "$(ls -A "$TMPDIR")" ] || fail "files left: $(ls "$TMPDIR")"
  [ "$failures" -eq 0 ] && echo "$1: all passed"
  exit $((failures > 0))
}
