#!/usr/bin/env bash
# saver-render --video of the demo saver with a sound track: an MP4 that ffprobe reads
# with the asked duration and size, whose frame at a moment equals the PNG
# render of that moment (exactly with --lossless, within the codec's loss without),
# and whose sound is the track from the moment the show plays it; never over the
# saver, and nothing half-written after a signal.
# Usage: saver-video.sh DEMO_PICTURES MKSAVER SAVER_RENDER DEMO_JSON
set -uo pipefail
pictures=$1 mksaver=$2 render=$3 manifest=$4
. "$(dirname "$0")/work-lib.sh"

"$pictures" demo/pictures >/dev/null
sox -n -r 22050 -c 1 -b 16 demo/tone.wav synth 2 sine 440 vol 0.5
# The demo with one track after its last background.
sed 's|^  "logos": \[|  "audio": [{"file": "tone.wav", "TimeBetweenTracks": 30}],\n  "logos": [|' "$manifest" >demo/demo.json
grep -q '"audio"' demo/demo.json || fail "no track added to the manifest"
printf 'MZ stub engine' >engine.scr
"$mksaver" demo/demo.json Demo.scr --engine engine.scr >/dev/null || fail mksaver

"$render" Demo.scr --size 320x240 --at 9000 --out png || fail "png render"
"$render" Demo.scr --video exact.mp4 --size 320x240 --to 10000 --lossless 2>err || fail "lossless video: $(cat err)"
"$render" Demo.scr --video lossy.mp4 --size 320x240 --from 2000 --to 12000 --fps 20 2>err || fail "video: $(cat err)"
probe() { ffprobe -v error -select_streams "$2" -show_entries "$3" -of csv=p=0 "$1"; }
[ "$(probe exact.mp4 v stream=codec_name,width,height,nb_frames)" = "h264,320,240,250" ] ||
  fail "exact.mp4: $(probe exact.mp4 v stream=codec_name,width,height,nb_frames)"
[ "$(ffprobe -v error -show_entries format=duration -of csv=p=0 exact.mp4)" = "10.000000" ] || fail "duration"
[ "$(probe lossy.mp4 v stream=nb_frames)" = 200 ] || fail "lossy.mp4 frames: $(probe lossy.mp4 v stream=nb_frames)"
[ "$(probe lossy.mp4 a stream=codec_name,sample_rate,channels)" = "aac,44100,2" ] || fail "no sound stream"

# frame VIDEO N OUT: frame N of the video as an RGB PNG
frame() { ffmpeg -v error -y -i "$1" -vf "select=eq(n\,$2)" -frames:v 1 -pix_fmt rgb24 "$3"; }
frame exact.mp4 225 exact-9000.png   # 9000 ms at 25 frames a second
[ "$(compare -metric AE png/at-9000.png exact-9000.png null: 2>&1)" = 0 ] ||
  fail "the lossless frame at 9000 ms differs in $(compare -metric AE png/at-9000.png exact-9000.png null: 2>&1) pixels"
# The logos move: the frame before is another, so the match is of that very moment.
frame exact.mp4 224 exact-8960.png
[ "$(compare -metric AE png/at-9000.png exact-8960.png null: 2>&1)" != 0 ] || fail "frame 224 equals 9000 ms too"
frame lossy.mp4 140 lossy-9000.png   # (9000 - 2000) ms at 20 frames a second
psnr=$(compare -metric PSNR png/at-9000.png lossy-9000.png null: 2>&1)
awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 30) }' || fail "the H.264 frame at 9000 ms: PSNR $psnr dB"

# The track plays for two seconds from the show's start of sound: loud there, silent before.
loudness() { ffmpeg -v info -ss "$2" -t "$3" -i "$1" -af volumedetect -f null - 2>&1 | sed -n 's/.*max_volume: \(-*[0-9.]*\) dB/\1/p'; }
start=$(grep -o '"StartUpDisplayTime": [0-9]*' demo/demo.json | grep -o '[0-9]*$')
# The first track starts when the start-up phase ends (1 s + the display time), seen from 2 s on.
quiet=$(loudness lossy.mp4 0 $(((start + 1000 - 2000) / 1000 - 1)).5)
loud=$(loudness lossy.mp4 $(((start + 1000 - 2000) / 1000)).3 1)
awk -v q="$quiet" -v l="$loud" 'BEGIN { exit !(q + 0 < -60 && l + 0 > -12) }' || fail "sound: before $quiet dB, during $loud dB"

# Usage errors.
for args in "Demo.scr --video x.mp4 --size 320x240 --at 100" "Demo.scr --video x.mp4 --size 321x240" \
  "Demo.scr --video x.mp4 --size 320x240 --from 500 --to 500" "Demo.scr --video x.mp4 --size 320x240 --fps 0"; do
  "$render" $args >/dev/null 2>&1
  [ $? -eq 1 ] || fail "usage error expected for: $args"
done
"$render" Demo.scr --video nowhere/x.mp4 --size 320x240 --to 1000 >/dev/null 2>err
[ $? -eq 1 ] && grep -q "^saver-render: nowhere/x.mp4: cannot create the file" err || fail "unwritable: $(cat err)"

# The saver that plays is never written over: named as the video, through a link or
# a hard link, or as a frame of --out. Each is refused by name before anything is
# written, and the saver stays as it was.
cp Demo.scr Kept.scr
ln -s Kept.scr link.mp4
ln Kept.scr hard.mp4
mkdir frames
ln -s ../Kept.scr frames/at-500.png
kept=$(md5sum <Kept.scr)
while IFS='|' read -r what args; do
  # shellcheck disable=SC2086
  "$render" Kept.scr $args --size 320x240 >/dev/null 2>err
  status=$?
  [ $status -eq 1 ] && grep -qxF "saver-render: $what is the saver Kept.scr itself; nothing written" err &&
    [ "$(md5sum <Kept.scr)" = "$kept" ] && [ ! -e frames/at-0.png ] ||
    fail "$args: exit $status, $(cat err)"
done <<'CASES'
the video Kept.scr|--video Kept.scr --to 1000
the video link.mp4|--video link.mp4 --to 1000
the video hard.mp4|--video hard.mp4 --to 1000
frames/at-500.png|--out frames --at 0,500
CASES
[ "$(ls -A | grep -c 'mp4\.\|scr\.')" = 0 ] || fail "temporary files left: $(ls -A)"

# SIGINT and SIGTERM while the video is written: the run ends with 128 + the signal,
# and neither the video nor its temporary file is left. (With job control, so that
# the background run does not start with SIGINT ignored.)
set -m
for signal in INT:130 TERM:143; do
  "$render" Demo.scr --video stopped.mp4 --size 320x240 --to 3600000 2>err &
  pid=$!
  # Once the temporary file exists the frames are being written.
  for _ in $(seq 1000); do compgen -G 'stopped.mp4.*' >/dev/null && break; sleep 0.01; done
  kill -"${signal%:*}" "$pid"
  wait "$pid"
  status=$?
  [ $status -eq "${signal#*:}" ] && [ -z "$(compgen -G 'stopped.mp4*')" ] &&
    grep -q "^saver-render: stopped (.*); nothing left half-written$" err ||
    fail "SIG${signal%:*}: exit $status, $(ls stopped.mp4* 2>&1), $(cat err)"
done
set +m
finish "saver video"
