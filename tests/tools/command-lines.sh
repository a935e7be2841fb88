#!/usr/bin/env bash
# mksaver and saver-inspect as scripts use them: exit codes, messages, lookups.
# Usage: command-lines.sh MKSAVER SAVER_INSPECT
set -uo pipefail
mksaver=$1
inspect=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TMPDIR="$work"  # the reader's private copies
failures=0

# expect WHAT CODE COMMAND...: runs the command, keeping its output in out/err.
expect() {
  local what=$1 code=$2
  shift 2
  "$@" >out 2>err
  local got=$?
  if [ "$got" -ne "$code" ]; then
    echo "FAIL $what: exit code $got, expected $code"; cat out err; failures=$((failures + 1))
  fi
}
# same WHAT FILE TEXT: the file holds exactly TEXT (and a line end).
same() {
  if [ "$(cat "$2")" != "$3" ]; then
    echo "FAIL $1: got '$(cat "$2")', expected '$3'"; failures=$((failures + 1))
  fi
}

printf 'MZ stub engine' >engine.bin
convert -size 8x8 xc:red pic.jpg
sox -n -r 8000 -c 1 -b 16 track.wav synth 0.1 sine 440
printf 'RIFF\x10\0\0\0AVI LIST' >clip.avi
mkdir -p sub
cat >sub/saver.json <<'JSON'
{
  "engine": "../engine.bin",
  "globals": {"Version": "cli", "Quality": true},
  "startup": {"picture": "../pic.jpg", "StartUpDisplayTime": 3000, "StartUpTransitionSpeed": 20},
  "dialog": {"picture": "../pic.jpg", "Text1": "Hello =x"},
  "backgrounds": [{"picture": "../pic.jpg", "BgTranstype": 4, "BgImgSpeed": 20, "BgImgTrnTime": 1000}],
  "logos": [{"EffectLogo": 1, "Option8Logo": 30,
             "pictures": [{"picture": "../pic.jpg", "mask": "../pic.jpg", "DisplayTime": 500}]}],
  "audio": [{"file": "../track.wav", "TimeBetweenTracks": 2}],
  "video": {"file": "../clip.avi", "VidEffect": 1, "VidOption8": 40}
}
JSON

# mksaver
expect "mksaver without arguments" 2 "$mksaver"
expect "mksaver with a stray flag" 2 "$mksaver" sub/saver.json out.scr --fast
expect "mksaver without a manifest" 1 "$mksaver" nowhere.json out.scr
same "missing manifest message" err "mksaver: nowhere.json: cannot read the manifest"
sed 's/"Quality"/"Qualty"/' sub/saver.json >sub/typo.json
expect "mksaver with an unknown field" 1 "$mksaver" sub/typo.json out.scr
same "unknown field message" err "mksaver: sub/typo.json: unknown field 'globals.Qualty'"
expect "mksaver with a missing engine" 1 "$mksaver" sub/saver.json out.scr --engine gone.scr
same "missing engine message" err "mksaver: missing engine file 'gone.scr'"
head -c 620001 /dev/zero >big.scr
expect "mksaver with a big engine" 1 "$mksaver" sub/saver.json out.scr --engine big.scr
same "big engine message" err "mksaver: The engine image is 620001 bytes; it must end at or before offset 620000"
[ ! -e out.scr ] || { echo "FAIL: a refused saver left out.scr"; failures=$((failures + 1)); }
expect "mksaver" 0 "$mksaver" sub/saver.json out.scr
[ "$(head -c 14 out.scr)" = "MZ stub engine" ] || { echo "FAIL: the manifest's engine"; failures=$((failures + 1)); }
printf 'MZ other engine' >other.bin
expect "mksaver --engine" 0 "$mksaver" sub/saver.json other.scr --engine other.bin
[ "$(head -c 15 other.scr)" = "MZ other engine" ] || { echo "FAIL: --engine"; failures=$((failures + 1)); }

# saver-inspect on the saver just made: clean, and the lookups.
expect "saver-inspect clean" 0 "$inspect" out.scr
same "clean summary" <(tail -n 1 out) "checks: clean"
[ ! -s err ] || { echo "FAIL: problems on a clean saver"; cat err; failures=$((failures + 1)); }
grep -q "^  StartUpDisplayTime=3000$" out || { echo "FAIL: settings listing"; failures=$((failures + 1)); }
pic=$(stat -c %s pic.jpg)
grep -qE "^ +630000 +$pic  ConfigPointer/ConfigSize +JPEG picture$" out || { echo "FAIL: blob listing"; cat out; failures=$((failures + 1)); }
grep -qE "AudioPointer0/AudioCount0 +WAV sound: PCM, 8000 Hz, 1 channel, 16-bit, 0.100 s$" out || { echo "FAIL: sound blob kind"; failures=$((failures + 1)); }
grep -qE "VideoPointer/VideoCount +AVI video$" out || { echo "FAIL: video blob kind"; failures=$((failures + 1)); }
expect "--get" 0 "$inspect" out.scr --get text1
same "--get value with =" out "Hello =x"
expect "--get absent" 0 "$inspect" out.scr --get Absent
same "--get absent value" out ""
expect "--index" 0 "$inspect" out.scr --index StartUpPointer
same "--index value" out "$((630000 + pic))"
expect "--index of a settings key" 0 "$inspect" out.scr --index Quality
same "--index reads only the index" out ""
expect "--int" 0 "$inspect" out.scr --int StartUpDisplayTime
same "--int value" out "3000"
expect "--int of a text" 1 "$inspect" out.scr --int Text1
same "--int error" err "'Hello =x' is not a valid integer value"
expect "--int absent" 1 "$inspect" out.scr --int Absent
same "--int absent error" err "'' is not a valid integer value"
expect "--true" 0 "$inspect" out.scr --true Quality
same "--true value" out "true"
expect "--true of false" 0 "$inspect" out.scr --true ShowGeneral
same "--true false" out "false"
expect "--true absent" 0 "$inspect" out.scr --true Absent
same "--true absent value" out "false"

# saver-inspect on savers with problems: mksaver refuses to write them, so the
# settings block at the end of a good one is changed.
LC_ALL=C sed 's/^BgTranstype0=4\r$/BgTranstype0=40\r/' out.scr >bad.scr
cmp -s out.scr bad.scr && { echo "FAIL: no BgTranstype0 to change"; failures=$((failures + 1)); }
expect "saver-inspect with problems" 1 "$inspect" bad.scr
same "the problem" err "problem: BgTranstype0 is 40: transition type 41 is not one of 1 to 39, so the show stops there"
same "problem summary" <(tail -n 1 out) "checks: 1 problem"
# A track that became an AIFF sound after packing (its first bytes overwritten).
at=$("$inspect" bad.scr --index AudioPointer0)
printf 'FORM\0\0\0\x20AIFFCOMM' | dd of=bad.scr bs=1 seek="$at" conv=notrunc status=none
expect "saver-inspect of bad media" 1 "$inspect" bad.scr
grep -qx "problem: AudioPointer0/AudioCount0: an AIFF sound, not a RIFF WAVE sound or a MIDI sequence that the engine plays" err ||
  { echo "FAIL: media problem"; cat err; failures=$((failures + 1)); }

# mksaver refuses media and pictures that the engine cannot play or show, naming the
# file and the reason; it warns of 32-bit integer PCM.
echo "1. Intro" >bad-text.wav
sox -n -r 8000 -c 1 -b 16 bad.aiff synth 0.1 sine 440 && mv bad.aiff bad-aiff.wav
sox -n -r 8000 -c 1 -b 16 bad.au synth 0.1 sine 440 && mv bad.au bad-au.wav
sox -n -r 8000 -c 1 -b 32 -e signed-integer pcm32.wav synth 0.1 sine 440
printf 'GIF89a' >not.jpg
head -c $(($(stat -c %s pic.jpg) - 40)) pic.jpg >short.jpg
refused() {  # refused WHAT FROM TO MESSAGE: the manifest with FROM replaced by TO is refused, the message starting so
  sed "s|$2|$3|" sub/saver.json >sub/refused.json
  expect "mksaver refuses $1" 1 "$mksaver" sub/refused.json refused.scr
  local start="mksaver: sub/refused.json: $4"
  [ "$(head -c ${#start} err)" = "$start" ] || { echo "FAIL $1 message: $(cat err)"; failures=$((failures + 1)); }
  [ ! -e refused.scr ] || { echo "FAIL: $1 left refused.scr"; failures=$((failures + 1)); rm -f refused.scr; }
}
not_played="not a RIFF WAVE sound or a MIDI sequence that the engine plays"
refused "a text track" ../track.wav ../bad-text.wav "../bad-text.wav (audio[0].file): a text file, $not_played"
refused "an AIFF track" ../track.wav ../bad-aiff.wav "../bad-aiff.wav (audio[0].file): an AIFF sound, $not_played"
refused "an AU track" ../track.wav ../bad-au.wav "../bad-au.wav (audio[0].file): an AU sound, $not_played"
refused "a sound as video" ../clip.avi ../track.wav \
  "../track.wav (video.file): a WAV sound, not a RIFF AVI video that the engine plays"
refused "a JPEG cut short" '"../pic.jpg", "BgTranstype"' '"../short.jpg", "BgTranstype"' \
  "../short.jpg (backgrounds[0].picture): the JPEG is cut short or damaged"
refused "a GIF header named .jpg" '"../pic.jpg", "BgTranstype"' '"../not.jpg", "BgTranstype"' \
  "../not.jpg (backgrounds[0].picture): the GIF picture does not load"
sed "s|../track.wav|../pcm32.wav|" sub/saver.json >sub/pcm32.json
expect "mksaver warns of 32-bit PCM" 0 "$mksaver" sub/pcm32.json pcm32.scr
grep -q "^mksaver: warning: ../pcm32.wav (audio\[0\].file): 32-bit integer PCM" err ||
  { echo "FAIL: 32-bit warning"; cat err; failures=$((failures + 1)); }
expect "saver-inspect warns of 32-bit PCM" 0 "$inspect" pcm32.scr
grep -q "^warning: AudioPointer0/AudioCount0: 32-bit integer PCM" err ||
  { echo "FAIL: 32-bit warning of saver-inspect"; cat err; failures=$((failures + 1)); }

expect "saver-inspect of a missing file" 1 "$inspect" gone.scr
same "saver-inspect names the missing file itself" err "saver-inspect: Cannot open file gone.scr"
# What is not a regular file is refused before a byte is read (a device has no end).
for odd in /dev/zero sub; do
  expect "saver-inspect of $odd" 1 timeout 20 "$inspect" "$odd"
  same "saver-inspect refuses $odd" err "saver-inspect: $odd is not a regular file"
done
[ -z "$(ls "$work" | grep '^saver-')" ] || { echo "FAIL: saver-inspect made a copy"; failures=$((failures + 1)); }

# mksaver never writes over one of its inputs: engine, manifest, picture or media.
cp engine.bin engine.keep
cp sub/saver.json saver.keep
for input in engine.bin pic.jpg track.wav clip.avi sub/saver.json sub/../pic.jpg; do
  expect "mksaver onto its input $input" 1 "$mksaver" sub/saver.json "$input"
  grep -q "^mksaver: the output '$input' is an input" err || { echo "FAIL: $input"; cat err; failures=$((failures + 1)); }
done
ln -f pic.jpg linked.jpg
expect "mksaver onto a hard link of its picture" 1 "$mksaver" sub/saver.json linked.jpg
rm -f linked.jpg
cmp -s engine.bin engine.keep && cmp -s sub/saver.json saver.keep && [ "$(identify -format %w pic.jpg)" = 8 ] ||
  { echo "FAIL: an input changed"; failures=$((failures + 1)); }
rm -f engine.keep saver.keep
expect "saver-inspect without arguments" 2 "$inspect"
expect "saver-inspect with two flags" 2 "$inspect" out.scr --get A --int B
expect "saver-inspect with a flag without key" 2 "$inspect" out.scr --get
head -c 630000 /dev/zero >nopointer.scr
expect "saver-inspect without DataPointer" 1 "$inspect" nopointer.scr
grep -qx "problem: index key DataPointer: '' is not a valid integer value" err ||
  { echo "FAIL: DataPointer problem"; cat err; failures=$((failures + 1)); }
expect "--get without DataPointer" 1 "$inspect" nopointer.scr --get Version
same "--get without DataPointer error" err "'' is not a valid integer value"

[ -z "$(ls "$work" | grep -v -E '^(out|err|engine.bin|other.bin|big.scr|pic.jpg|not.jpg|short.jpg|track.wav|bad-text.wav|bad-aiff.wav|bad-au.wav|pcm32.wav|pcm32.scr|clip.avi|sub|out.scr|other.scr|bad.scr|nopointer.scr)$')" ] ||
  { echo "FAIL: files left behind: $(ls "$work")"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "command lines: all passed"
exit $((failures > 0))
