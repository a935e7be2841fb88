#!/usr/bin/env bash
# Runs a command and checks its exit code and that its output holds a text.
#   expect-exit.sh CODE TEXT COMMAND [ARG]...
set -u
code=$1
text=$2
shift 2
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq "$code" ] || { echo "expect-exit: exit code $rc, expected $code" >&2; exit 1; }
printf '%s' "$out" | grep -qF -- "$text" || { echo "expect-exit: output lacks: $text" >&2; exit 1; }
