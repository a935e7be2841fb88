#!/usr/bin/env bash
# Tracks in the formats that phones and Linux systems ship, made by FFmpeg's own
# encoders: mksaver converts each to a 16-bit PCM WAV, says so, and the saver holds
# it at its length; a long one gets a warning of its size; damaged ones, and ones in
# no format it converts, are refused naming the file.
# Usage: music-folder.sh MKSAVER SAVER_INSPECT
set -uo pipefail
mksaver=$1 inspect=$2
. "$(dirname "$0")/work-lib.sh"
printf 'MZ stub engine' >engine.scr
mkdir photos music
convert -size 64x48 xc:orange photos/a.jpg
tone() {  # tone SECONDS CHANNELS RATE OUT [CODEC OPTIONS...]
  local seconds=$1 channels=$2 rate=$3 out=$4
  shift 4
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=$rate:duration=$seconds" -ac "$channels" "$@" "$out" ||
    fail "ffmpeg $out"
}
tone 1.5 2 44100 music/1-vorbis.ogg -c:a libvorbis
tone 2.25 1 44100 music/2-lame.mp3 -c:a libmp3lame
tone 1 2 48000 music/3-opus.opus -c:a libopus
tone 1 1 96000 music/4-hires.flac -c:a flac
tone 1 6 44100 music/5-phone.m4a -c:a aac
sox -n -r 8000 -c 1 -b 16 music/6-plain.wav synth 0.5 sine 440

"$mksaver" --from photos --music music Music.scr --engine engine.scr >out 2>err || fail "mksaver: $(cat err)"
[ ! -s err ] || fail "warnings for short tracks: $(cat err)"
for line in "1-vorbis.ogg (audio[0].file): Vorbis, 44100 Hz, stereo, 0:01.5, to 1-vorbis.wav, 16-bit PCM, 44100 Hz, stereo" \
  "2-lame.mp3 (audio[1].file): MP3, 44100 Hz, mono, 0:02.2, to 2-lame.wav, 16-bit PCM, 44100 Hz, mono" \
  "3-opus.opus (audio[2].file): Opus, 48000 Hz, stereo, 0:01.0, to 3-opus.wav, 16-bit PCM, 48000 Hz, stereo" \
  "4-hires.flac (audio[3].file): FLAC, 96000 Hz, mono, 0:01.0, to 4-hires.wav, 16-bit PCM, 48000 Hz, mono" \
  "5-phone.m4a (audio[4].file): AAC, 44100 Hz, 6 channels, 0:01.0, to 5-phone.wav, 16-bit PCM, 44100 Hz, stereo"; do
  grep -qF "mksaver: converted $PWD/music/$line (" out || fail "no '$line' in: $(cat out)"
done
grep -qxF "mksaver: $PWD/music/6-plain.wav (audio[5].file): packed as it is" out || fail "the WAV: $(cat out)"
"$inspect" Music.scr >listing 2>err || fail "saver-inspect: $(cat err)"
[ "$(tail -n 1 listing)" = "checks: clean" ] || fail "not clean: $(tail -n 1 listing)"
[ "$("$inspect" Music.scr --int AudioNo)" = 6 ] || fail "AudioNo"
# track NAME FORMAT MS: the track's name in the saver, its format, its length within 30 ms
# (AAC's and Opus's encoders add a few hundred samples in front).
track() {
  local n=$1 name=$2 format=$3 ms=$4 got
  [ "$("$inspect" Music.scr --get AudioFile$n)" = "$name" ] || fail "AudioFile$n is $("$inspect" Music.scr --get AudioFile$n)"
  got=$(grep -E "AudioPointer$n/AudioCount$n " listing)
  [[ "$got" == *"WAV sound: $format, "* ]] || fail "track $n: $got"
  local s=${got##*, } && s=${s% s} && s=${s/./} && s=$((10#$s))
  [ $((s - ms)) -le 30 ] && [ $((ms - s)) -le 30 ] || fail "track $n lasts $s ms, not $ms"
}
track 0 1-vorbis.wav "PCM, 44100 Hz, 2 channels, 16-bit" 1500
track 1 2-lame.wav "PCM, 44100 Hz, 1 channel, 16-bit" 2250
track 2 3-opus.wav "PCM, 48000 Hz, 2 channels, 16-bit" 1000
track 3 4-hires.wav "PCM, 48000 Hz, 1 channel, 16-bit" 1000
track 4 5-phone.wav "PCM, 44100 Hz, 2 channels, 16-bit" 1000
track 5 6-plain.wav "PCM, 8000 Hz, 1 channel, 16-bit" 500

# A manifest takes them too.
printf '{"backgrounds": [{"picture": "photos/a.jpg"}], "audio": [{"file": "music/2-lame.mp3"}]}' >saver.json
"$mksaver" saver.json Manifest.scr --engine engine.scr >out 2>err || fail "manifest: $(cat err)"
grep -qF "mksaver: converted music/2-lame.mp3 (audio[0].file): MP3" out || fail "manifest: $(cat out)"
[ "$("$inspect" Manifest.scr --get AudioFile0)" = 2-lame.wav ] || fail "manifest: AudioFile0"

# Five minutes of 48 kHz stereo: a warning of what it makes of the saver.
mkdir long
ffmpeg -v error -f lavfi -i "anullsrc=channel_layout=stereo:sample_rate=48000" -t 300 -c:a flac long/long.flac ||
  fail "ffmpeg long"
"$mksaver" --from photos --music long Long.scr --engine engine.scr >out 2>err || fail "long: $(cat err)"
grep -qxF "mksaver: warning: $PWD/long/long.flac (audio[0].file): 5:00.0 of sound makes 57.6 MB of the saver (16-bit PCM, about 11.5 MB a minute); a shorter track keeps the saver small" err ||
  fail "long: $(cat err)"

# What is refused, naming the file and why; no saver is left.
mkdir bad
head -c 200 music/1-vorbis.ogg >bad/cut.ogg
python3 -c "import sys; d = open('music/5-phone.m4a', 'rb').read(); open('bad/half.m4a', 'wb').write(d[:len(d) // 2])"
printf 'ID3\003\000\000\000\000\000\020' >bad/tag-only.mp3
ffmpeg -v error -f lavfi -i testsrc=size=64x48:duration=0.5 -c:v libtheora bad/video.ogg || fail "ffmpeg video"
ffmpeg -v error -f lavfi -i "sine=duration=0.5" -c:a pcm_alaw -f mov bad/alaw.m4a || fail "ffmpeg alaw"
echo "not music" >bad/text.ogg
for case in "cut.ogg|an Ogg stream that does not open as a sound; it may be cut short or damaged (FFmpeg: " \
  "half.m4a|an MP4 or QuickTime file that does not open as a sound; it may be cut short or damaged" \
  "tag-only.mp3|an MP3 sound that does not open as a sound; it may be cut short or damaged" \
  "video.ogg|an Ogg stream that holds no sound" \
  "alaw.m4a|a sound in PCM A-law / G.711 A-law, which mksaver does not convert" \
  "text.ogg|a text file, not a RIFF WAVE sound or a MIDI sequence that the engine plays"; do
  name=${case%%|*} says=${case#*|}
  rm -rf one && mkdir one && cp "bad/$name" one/
  "$mksaver" --from photos --music one Bad.scr --engine engine.scr >/dev/null 2>err
  [ $? -eq 1 ] || fail "$name: not refused"
  grep -qF "mksaver: $PWD/one/$name (audio[0].file): $says" err || fail "$name: $(cat err)"
  [ ! -e Bad.scr ] || fail "$name: a saver was written"
done
finish "music folder"
