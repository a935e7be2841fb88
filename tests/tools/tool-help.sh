#!/usr/bin/env bash
# Every installed tool explains itself: --help lists each option with a sentence and
# an example, --version prints the project's version, and the man page lists the same
# options as the help (and as the usage lines printed on a wrong command line), so
# that neither drifts from the other. Every man page renders without a warning.
# Usage: tool-help.sh VERSION MAN_DIR TOOL...
set -uo pipefail
version=$1 man_dir=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The options that lines of the form "  -x, --long ARG  text" name, one a line.
help_options() {
  sed -n '/^Options:$/,/^$/p' "$1" | grep -E '^  -' |
    sed -E 's/^  //; s/  .*//; s/ [^-][^ ]*//g; s/,//g' | tr ' ' '\n' | grep . | sort -u
}
# The options that the man page's OPTIONS section names in its tags.
man_options() {
  MANWIDTH=200 man -E ascii -l "$1" 2>/dev/null | col -b | sed -n '/^OPTIONS$/,/^[A-Z]/p' |
    grep -E '^       -' | sed -E 's/^ +//; s/ [^-][^ ]*//g; s/,//g' | tr ' ' '\n' | grep . | sort -u
}
# Every option word in text (usage lines): -x, --long, -root.
options_in() { grep -oE '(^|[][ |])--?[a-z][a-z-]*' "$1" | sed -E 's/^[][ |]//' | sort -u; }

lint() {
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null
}

for tool in "$@"; do
  name=$(basename "$tool")
  page="$man_dir/$name.1"
  "$tool" --help >help 2>err
  [ $? -eq 0 ] && [ ! -s err ] || fail "$name --help: exit code or standard error"
  head -n 1 help | grep -q "^usage: $name " || fail "$name --help does not start with its usage"
  "$tool" -h >short 2>&1 && cmp -s help short || fail "$name -h is not --help"
  [ "$("$tool" --version 2>&1)" = "$name $version" ] || fail "$name --version: '$("$tool" --version 2>&1)'"
  "$tool" --version >/dev/full 2>/dev/null && fail "$name --version into a full disk exits 0"

  help_options help >from-help
  [ -s from-help ] || fail "$name --help lists no options"
  # Each option's description ends in an example of the tool at work.
  examples=$(grep -cE "^ {21}Example: $name( |$)" help)
  entries=$(sed -n '/^Options:$/,/^$/p' help | grep -cE '^  -')
  [ "$examples" -eq "$entries" ] || fail "$name --help: $entries options, $examples examples"

  if [ ! -f "$page" ]; then
    fail "$name has no man page $page"
    continue
  fi
  warnings=$(lint "$page")
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  man_options "$page" >from-man
  diff -u --label "$name --help" --label "$page" from-help from-man >options.diff ||
    { fail "$name: the help and the man page list other options"; cat options.diff; }

  # The usage printed on a wrong command line names only options that the help describes.
  # saver-studio without arguments is a studio of an empty saver: an unknown option then.
  wrong=()
  [ "$name" = saver-studio ] && wrong=(--no-such-option)
  "$tool" "${wrong[@]}" >/dev/null 2>usage
  sed -n '/^usage:/,$p' usage >usage-lines
  [ -s usage-lines ] || fail "$name ${wrong[*]:-without arguments} prints no usage"
  options_in usage-lines | comm -23 - from-help >unknown
  [ ! -s unknown ] || fail "$name's usage names options that its help does not: $(tr '\n' ' ' <unknown)"
done

for page in "$man_dir"/*.[1-9]; do
  name=$(basename "$page")
  case $name in
    *.1) [[ " $* " == *"/${name%.1} "* ]] || fail "$page is the page of no tool given" ;;
  esac
  warnings=$(lint "$page")
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  MANWIDTH=80 man -E ascii -l "$page" 2>/dev/null | col -b >page.txt
  grep -qE "^       ${name%.*} - " page.txt || fail "$page: no NAME line for ${name%.*}"
done

if [ "$failures" -ne 0 ]; then
  echo "tool help: $failures failures"
  exit 1
fi
echo "tool help: $# tools, their help, versions and man pages agree"
