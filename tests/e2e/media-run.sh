#!/usr/bin/env bash
# saver.scr's sound and video under Wine, on the session's Xvfb.
#   media-run.sh audio SAVER MKSAVER  two WAV tracks and their pauses, recorded from a
#                                     private PulseAudio server; a key ends the sound
#   media-run.sh converted SAVER MKSAVER  the same from an Ogg Vorbis and an MP3 track,
#                                     which mksaver converts to WAV
#   media-run.sh video SAVER MKSAVER  an AVI in its window at its place; a moving one
#   SAVER_WINE_DIR names the Windows build folder (see tests/wine/wine-env.sh).
# With SAVER_KEEP_MEDIA set, the work folder (recording, screenshots) stays.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
. "$here/pulse-lib.sh"
what=$1
engine=$2
mksaver=$3
wine_session_start || exit 1
screen=${SAVER_XVFB_SIZE%x*}
screen_w=${screen%x*}
screen_h=${screen#*x}

work="$SAVER_WINE_DIR/e2e-media-$what"
rm -rf "$work"
mkdir -p "$work"
scr="$work/saver.scr"
pids=()
finish() {
  cleanup
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${SAVER_KEEP_MEDIA:-}" ] || rm -rf "$work"
}
trap finish EXIT

# make_media_saver MANIFEST-TEXT: saver.scr from a manifest in the work folder.
make_media_saver() {
  printf '%s\n' "$1" >"$work/saver.json"
  "$mksaver" "$work/saver.json" "$scr" --engine "$engine" >/dev/null
}
# The files in the prefix's temporary folders.
temp_files() { find "$WINEPREFIX"/drive_c/users/*/Temp -type f 2>/dev/null | sort; }

case "$what" in
audio | converted)
  # Track 0: 3 s of 440 Hz, then 1.1 s of silence; track 1: 1 s of 880 Hz, then
  # 2.1 s; then track 0 again, which the key ends.
  if [ "$what" = audio ]; then
    low=low.wav high=high.wav
    sox -n -r 22050 -c 1 -b 16 "$work/low.wav" synth 3 sine 440 vol 0.5
    sox -n -r 22050 -c 1 -b 16 "$work/high.wav" synth 1 sine 880 vol 0.5
  else
    low=low.ogg high=high.mp3
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=3" -c:a libvorbis "$work/low.ogg"
    check "ffmpeg encodes the Ogg Vorbis track" $?
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=880:sample_rate=22050:duration=1" -c:a libmp3lame "$work/high.mp3"
    check "ffmpeg encodes the MP3 track" $?
  fi
  make_media_saver "{\"audio\": [{\"file\": \"$low\", \"TimeBetweenTracks\": 1},
                               {\"file\": \"$high\", \"TimeBetweenTracks\": 2}]}"
  check "mksaver makes the saver" $?
  pulse_start
  check "the audio server runs" $?
  record_start "$work/rec.raw"
  check "the recording runs" $?
  temp_before=$(temp_files)

  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  # The track 0 again plays from about 7.2 s after the first sound, which came
  # about when the window did.
  sleep 8
  key_at=$(recorded_seconds "$work/rec.raw")
  ends_promptly "$pid" xdotool key space
  check "a key ends the run within $exit_bound_ms ms" $?
  end_at=$(recorded_seconds "$work/rec.raw")
  sleep 1.5
  record_stop "$work/rec.raw" "$work/rec.wav"

  printf 'key at %s s, the run ended by %s s\n' "$key_at" "$end_at"
  # The key comes through xdotool and Wine, and the sound through the output's
  # buffers: it stops within a second, and nothing sounds after it.
  check_playlist "$work/rec.wav" "$key_at" 1
  [ "$(temp_files)" = "$temp_before" ]
  check "no file of the run is left in the temporary folder" $?
  ;;

video)
  # Magenta, which the black screen has nowhere; 2 s that loop.
  ffmpeg -loglevel error -y -f lavfi -i "color=c=0xFF00FF:s=320x240:r=10:d=2" -c:v cinepak "$work/clip.avi"
  check "ffmpeg encodes the video" $?
  # The place of the magenta on the screen: WIDTHxHEIGHT+X+Y.
  video_place() {
    import -window root "$1"
    convert "$1" -fuzz 25% -fill black +opaque '#FF00FF' -format '%@' info:
  }

  make_media_saver '{"video": {"file": "clip.avi", "VidEffect": 0, "VidHSize": 320, "VidVSize": 240,
                               "VidPosX": 100, "VidPosY": -50}}'
  check "mksaver makes the still saver" $?
  temp_before=$(temp_files)
  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  sleep 1
  x=$((screen_w / 2 + 100 - 160))
  y=$((screen_h / 2 - 50 - 120))
  place=$(video_place "$work/still.png")
  [ "$place" = "320x240+$x+$y" ]
  check "the video fills its window at ($x, $y): $place" $?
  ends_promptly "$pid" xdotool key space
  check "a key ends the run within $exit_bound_ms ms" $?
  [ "$(temp_files)" = "$temp_before" ]
  check "no file of the run is left in the temporary folder" $?

  make_media_saver '{"video": {"file": "clip.avi", "VidEffect": 1, "VidHSize": 320, "VidVSize": 240,
                               "VidOption3": 5, "VidOption4": 5, "VidOption8": 100}}'
  check "mksaver makes the moving saver" $?
  start /s
  wait_saver_window
  check "\"/s\" covers the screen" $?
  first=$(video_place "$work/moving-1.png")
  sleep 1
  second=$(video_place "$work/moving-2.png")
  [ "${first%%+*}" = 320x240 ] && [ "${second%%+*}" = 320x240 ]
  check "the moving video fills its window ($first, then $second)" $?
  [ "$first" != "$second" ]
  check "and is somewhere else a second later" $?
  ends_promptly "$pid" xdotool key space
  check "a key ends the run within $exit_bound_ms ms" $?
  ;;

*)
  echo "unknown test: $what" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ]
