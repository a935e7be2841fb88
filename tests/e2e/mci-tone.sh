#!/usr/bin/env bash
# A WAV played through the media player really sounds. A private PulseAudio server
# with a null sink takes what Wine plays; its monitor is recorded and sox measures
# the tone. Then the player's tests run again, now requiring every WAV to play to
# its end.
#   mci-tone.sh MCI_PLAY_EXE MCI_PLAYER_TESTS_EXE
# With SAVER_KEEP_RECORDING set, the work folder (recording included) stays.
set -u
here=$(cd "$(dirname "$0")" && pwd)
play_exe=$1
tests_exe=$2
run="$here/../wine/wine-run"
: "${SAVER_WINE_DIR:?}"

work=$(mktemp -d "$SAVER_WINE_DIR/mci-tone.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${SAVER_KEEP_RECORDING:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "mci-tone: $*" >&2; exit 1; }

. "$here/pulse-lib.sh"
pulse_start || fail "the audio server did not start"
# The play starts only once the recording runs.
record_start "$work/rec.raw" || fail "the recording did not start"

sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 1.5 sine 660 vol 0.5
outcome=$("$run" --timeout 60 "$play_exe" "Z:${work//\//\\}\\tone.wav" 2>/dev/null | tr -d '\r')
sleep 1
record_stop "$work/rec.raw" "$work/rec.wav"
[ "$outcome" = successful ] || fail "the play ended with '$outcome'"

# Cut the silence before and after the tone.
sox "$work/rec.wav" "$work/tone-heard.wav" silence 1 0.01 2% reverse silence 1 0.01 2% reverse
length=$(soxi -D "$work/tone-heard.wav")
stats=$(sox "$work/tone-heard.wav" -n stat 2>&1)
freq=$(awk '/Rough[ ]+frequency/ {print $3}' <<<"$stats")
rms=$(awk '/RMS[ ]+amplitude/ {print $3}' <<<"$stats")
echo "recorded tone: $length s, about $freq Hz, RMS $rms"
awk -v l="$length" 'BEGIN { exit !(l >= 1.3 && l <= 1.7) }' || fail "the tone lasted $length s, not 1.5 s"
awk -v f="$freq" 'BEGIN { exit !(f >= 620 && f <= 700) }' || fail "the tone was $freq Hz, not 660 Hz"
awk -v r="$rms" 'BEGIN { exit !(r >= 0.1) }' || fail "the tone was too quiet (RMS $rms)"

SAVER_EXPECT_AUDIO=1 "$run" --timeout 240 "$tests_exe" 2>&1 | grep -v -i 'gstreamer\|^ALSA\|^$'
exit "${PIPESTATUS[0]}"
