#!/usr/bin/env bash
# saver-play on a private Xvfb: what it draws is, pixel for pixel, what saver-render
# draws headless at the same moment.
#   play-run.sh show   PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       --fullscreen: the demo saver's start-up image; a saver with a start-up image,
#       two backgrounds held 15 s and a still masked logo, at three moments; a key and
#       a pointer movement end the runs with exit code 0 and leave no temporary file;
#       "BgFullScreen" in the user's registry file stretches the next run's background.
#   play-run.sh sound  PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       two WAV tracks and their pauses, recorded from a private PulseAudio server's
#       null sink, as the Wine test measures them; a key ends the sound; the pauses
#       again under a recorder that leaves the sink at the server's own latency
#   play-run.sh video  PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       a video of one second magenta, one second yellow, with a tone under the
#       magenta: its panel at its place shows both in turn, the tone is recorded as
#       the sound step records, in every loop and in step with the picture, and the
#       key stops it; a moving panel is elsewhere a second later
#   play-run.sh settings PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       --config lists the demo saver's choices and saves changed ones into the
#       registry file, refusing a bad one whole and keeping every value it was not
#       asked to change; a registry that is no plain file, a read-only one and a value
#       of the wrong type; --install-xscreensaver adds the saver to ~/.xscreensaver's
#       programs once, however often it runs, in the form that XScreenSaver's settings
#       program takes for installed: that program lists it and runs it in its preview,
#       which shows the whole screen made small; --uninstall-xscreensaver takes it out
#       and leaves the rest of the file as it was
#   play-run.sh window PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       a window of its own, --window-id into a test program's window,
#       XSCREENSAVER_WINDOW with -root, and -root alone, each at --size of its own
#       window pixel for pixel; at the monitor's size (the default) scaled into
#       windows of the same and of other proportions, black around it; SIGTERM ends
#       each; ids that are none, and a host window that does not exist or goes away.
#   play-run.sh files PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       files that are no saver get one line naming them, exit status 1 and no window,
#       for playing, --config and --install-xscreensaver alike; a saver named without
#       .scr keeps its whole name; without a sound output the player says so once.
#   play-run.sh monitors PLAYER TOOLS_DIR X_HOST DEMO_MANIFEST WORK_DIR
#       --fullscreen on a server with RandR monitors: the show on the primary at its
#       size, the other monitor black, a mirror of the primary's corner left to the
#       show; a primary that is not at the root's origin; a small movement over the
#       black monitor leaves the run going, a key or a click ends it with exit code 0.
# The show's moments are taken well inside still phases: real time runs a little
# behind the virtual time of saver-render while the pictures are decoded.
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
step=$1
player=$2
tools=$3
x_host=$4
demo_manifest=$5
work=$6
size=1024x768

failures=0
check() {  # check CONDITION-TEXT STATUS
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap finish EXIT

rm -rf "$work"
mkdir -p "$work/render" "$work/shots" "$work/tmp" "$work/config"
# Everything of the runs stays in the work folder.
export TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset XSCREENSAVER_WINDOW

# With monitors: one screen that holds them side by side, kept when xrandr (for a
# moment its only client) leaves.
screen=$size xvfb_options=()
[ "$step" = monitors ] && screen=1440x600 xvfb_options=(-noreset)
fifo="$work/display.fifo"
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp "${xvfb_options[@]}" -screen 0 "${screen}x24" 3>"$fifo" </dev/null >/dev/null 2>&1 &
pids+=($!)
if ! read -r -t 20 display_number <"$fifo"; then echo "Xvfb did not start" >&2; exit 1; fi
export DISPLAY=":$display_number"

"$tools/demo-pictures" "$work/pictures" >/dev/null || exit 1
cp "$demo_manifest" "$work/Demo.json"
# Any engine: the native player reads only the package behind it.
head -c 4096 /dev/zero >"$work/engine.bin"
"$tools/mksaver" "$work/Demo.json" "$work/Demo.scr" --engine "$work/engine.bin" >/dev/null || exit 1
cp "$here/../e2e/still-show.json" "$work/StillShow.json"
"$tools/mksaver" "$work/StillShow.json" "$work/StillShow.scr" --engine "$work/engine.bin" >/dev/null || exit 1

raw() { convert "$1" -depth 8 rgb:-; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds
# render SAVER WxH MS[,MS] NAME [--override ...]: saver-render's frames into render/NAME.
render() {
  local saver=$1 at=$2 moments=$3 name=$4
  shift 4
  "$tools/saver-render" "$saver" --size "$at" --at "$moments" --out "$work/render/$name" "$@"
}
# window_of TITLE WxH: the id of the X window of that title and size.
window_of() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" -v s="$2" '$2 == t && index($0, " " s "+") { print $1; exit }'
}
# play WxH ARG...: saver-play in the background; $pid, and $t0 when its window (of that
# title and size) is on the X server. In another program's window the player has a
# hidden 1x1 window of the saver's title of its own, made just before the show.
play() {
  local at=$1 title
  shift
  title=$(basename "$1" .scr)
  timeout --kill-after=5 100 "$player" "$@" >>"$work/play.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  # A limit, not a measure: an asan build on a loaded machine may take long to map its window.
  local limit=$(($(now) + 60000000))
  while [ "$(now)" -lt "$limit" ]; do
    if [ -n "$(window_of "$title" "$at")" ]; then t0=$(now); return 0; fi
    sleep 0.02
  done
  return 1
}
sleep_until() {
  local wait=$(($1 * 1000 + t0 - $(now)))
  [ "$wait" -gt 0 ] && sleep "$((wait / 1000000)).$(printf %06d $((wait % 1000000)))"
}
# shot_equals MS WINDOW FRAME LABEL: the window (root: the screen) at MS after the
# start equals FRAME.
shot_equals() {
  sleep_until "$1"
  local shot="$work/shots/$4.rgb"
  import -window "$2" -depth 8 "rgb:$shot"
  raw "$3" | cmp -s - "$shot"
  local same=$?
  if [ "$same" -ne 0 ]; then
    local geometry
    geometry=$(identify -format %wx%h "$3")
    convert -size "$geometry" -depth 8 "rgb:$shot" "$work/shots/$4.png"
    echo "  $work/shots/$4.png differs from $3 in $(compare -metric AE "$work/shots/$4.png" "$3" null: 2>&1) pixels"
  fi
  check "at $1 ms, $4 equals saver-render's frame" "$same"
}
# scaled_equals MS WINDOW FRAME WxH+X+Y LABEL: the window at MS after the start shows
# FRAME made small (a triangle filter, as ImageMagick's) at WxH+X+Y, black around it.
scaled_equals() {
  sleep_until "$1"
  local shot="$work/shots/$5.png" size=${4%%+*} same=1 differ black
  import -window "$2" "$shot"
  convert "$3" -filter Triangle -resize "$size!" "$work/shots/$5-expected.png"
  differ=$(convert "$shot" -crop "$4" +repage "$work/shots/$5-place.png" &&
           compare -metric AE -fuzz 1% "$work/shots/$5-place.png" "$work/shots/$5-expected.png" null: 2>&1)
  black=$(convert "$shot" -fill black -draw "rectangle $(awk -v g="$4" 'BEGIN { split(g, a, /[x+]/)
          printf "%d,%d %d,%d", a[3], a[4], a[3] + a[1] - 1, a[4] + a[2] - 1 }')" -format '%[fx:maxima]' info:)
  [ "$differ" = 0 ] && [ "$black" = 0 ] && same=0
  [ "$same" -ne 0 ] && echo "  $shot: $differ pixels differ from $3 made $size, brightest outside: $black"
  check "at $1 ms, $5 shows saver-render's frame made $size at ${4#*+}, black around it" "$same"
}
# ends_with PID CODE: the process ends within 10 s with that exit code.
ends_with() {
  local i rc=
  for ((i = 0; i < 100; i++)); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; rc=$?; break; fi
    sleep 0.1
  done
  [ "$rc" = "$2" ]
}
# key_ends_recorded_run: a key ends the run $pid while $work/rec.raw records; the
# recording's length at the key is left in $key_at, the recording in $work/rec.wav.
key_ends_recorded_run() {
  key_at=$(recorded_seconds "$work/rec.raw")
  xdotool key space
  ends_with "$pid" 0
  check "a key ends the run with exit code 0" $?
  sleep 1
  record_stop "$work/rec.raw" "$work/rec.wav"
}
no_temp_files() { [ -z "$(ls -A "$work/tmp")" ]; }
# No sound here: the sound server's client library would start a server of its own.
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

case "$step" in
show)
  render "$work/Demo.scr" "$size" 2500 demo || exit 1
  render "$work/StillShow.scr" "$size" 3000,13000,31000 still || exit 1
  render "$work/StillShow.scr" "$size" 13000 stretched --override BgFullScreen=1 || exit 1
  frames=("$work/render/still/at-3000.png" "$work/render/still/at-13000.png" "$work/render/still/at-31000.png"
          "$work/render/stretched/at-13000.png")
  sums=$( (convert -size "$size" xc:black -depth 8 rgb:- | md5sum; for f in "${frames[@]}"; do raw "$f" | md5sum; done) |
          sort -u | wc -l)
  [ "$sums" -eq 5 ]
  check "the rendered frames differ from each other and from black" $?

  play "$size" "$work/Demo.scr" --fullscreen
  check "--fullscreen covers the screen with the demo saver" $?
  shot_equals 2500 root "$work/render/demo/at-2500.png" "the demo saver's start-up image"
  xdotool key space
  ends_with "$pid" 0
  check "a key ends the run with exit code 0" $?

  xdotool mousemove 500 400
  play "$size" "$work/StillShow.scr" --fullscreen
  check "--fullscreen covers the screen with the still saver" $?
  shot_equals 3000 root "${frames[0]}" "the start-up image"
  shot_equals 13000 root "${frames[1]}" "background 0 with the logo"
  shot_equals 31000 root "${frames[2]}" "background 1 with the logo"
  xdotool mousemove 500 450
  sleep 0.5
  kill -0 "$pid" 2>/dev/null
  check "a movement within the threshold leaves the run going" $?
  xdotool mousemove 900 450
  ends_with "$pid" 0
  check "a movement beyond the threshold ends the run with exit code 0" $?
  no_temp_files
  check "the run leaves no temporary file" $?

  mkdir -p "$work/config/saver-play"
  printf '[Software\\ScreenSaver\\StillShow]\nBgFullScreen=dword:00000001\n' >"$work/config/saver-play/registry"
  play "$size" "$work/StillShow.scr" --fullscreen
  check "a run with the user's override covers the screen" $?
  shot_equals 13000 root "${frames[3]}" "background 0 stretched by \"BgFullScreen\""
  xdotool click 1
  ends_with "$pid" 0
  check "a click ends the run with exit code 0" $?
  ;;

window)
  render "$work/Demo.scr" 640x480 2500 window || exit 1
  render "$work/Demo.scr" 512x384 2500 host || exit 1
  render "$work/Demo.scr" 400x300 2500 xscreensaver || exit 1
  render "$work/Demo.scr" "$size" 2500 root || exit 1

  play 640x480 "$work/Demo.scr" --window 640x480 --size 640x480
  check "--window 640x480 opens a window of that size" $?
  shot_equals 2500 "$(window_of Demo 640x480)" "$work/render/window/at-2500.png" "the window"
  xdotool key space
  sleep 0.5
  kill -0 "$pid" 2>/dev/null
  check "a key leaves a window's run to its host" $?
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the window's run with exit code 0" $?

  # host_start WxH: the test's program with a window of that size; $host and $id.
  host_start() {
    id=
    coproc HOST { exec "$x_host" "${1%x*}" "${1#*x}"; }
    host=$HOST_PID
    pids+=("$host")
    read -r -t 10 id <&"${HOST[0]}"
    [ -n "$id" ]
    check "the test's program made a window of $1" $?
  }
  host_stop() { kill "$host"; wait "$host" 2>/dev/null; }

  host_start 512x384
  play 1x1 "$work/Demo.scr" --window-id "$id" --size 512x384
  shot_equals 2500 "$id" "$work/render/host/at-2500.png" "--window-id's window"
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the run in --window-id's window with exit code 0" $?
  host_stop

  # Ids that name no window: a sign, more than 32 bits, 0, not a number.
  for bad in -1 -5 4294967296 0x100000000 18446744073709551615 0 12abc ' 12' +5 0x; do
    "$player" "$work/Demo.scr" --window-id "$bad" >/dev/null 2>"$work/play.err"
    [ $? -eq 2 ] && grep -qxF "saver-play: --window-id needs an X window id" "$work/play.err"
    check "--window-id refuses '$bad'" $?
    XSCREENSAVER_WINDOW=$bad "$player" "$work/Demo.scr" -root >/dev/null 2>"$work/play.err"
    [ $? -eq 2 ] && grep -qxF "saver-play: XSCREENSAVER_WINDOW is no window id" "$work/play.err"
    check "XSCREENSAVER_WINDOW refuses '$bad'" $?
  done
  # A window that is gone before the run, and one that goes during it, end the run
  # with our words and exit code 1 (Xlib's own handler would end it with its own).
  host_start 320x240
  host_stop
  timeout 20 "$player" "$work/Demo.scr" --window-id "$id" >/dev/null 2>"$work/play.err"
  status=$?
  [ $status -eq 1 ] && [ "$(cat "$work/play.err")" = "Demo: no window: the X window $id does not exist" ]
  ok=$?
  check "--window-id of a window that does not exist: exit $status, $(cat "$work/play.err")" $ok
  for when in "before the first picture" "during the show"; do
    host_start 320x240
    play 1x1 "$work/Demo.scr" --window-id "$id"
    [ "$when" = "during the show" ] && sleep_until 2500
    : >"$work/play.log"
    host_stop
    ends_with "$pid" 1
    status=$?
    [ $status -eq 0 ] && [ "$(cat "$work/play.log")" = "Demo: the X window $id has gone" ]
    ok=$?
    check "the host window going $when ends the run with exit code 1: $(cat "$work/play.log")" $ok
  done

  # XScreenSaver names its window in the environment and passes -root.
  host_start 400x300
  XSCREENSAVER_WINDOW=$id play 1x1 "$work/Demo.scr" -root --size 400x300
  shot_equals 2500 "$id" "$work/render/xscreensaver/at-2500.png" "XSCREENSAVER_WINDOW's window"
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the hack with exit code 0" $?
  host_stop

  # At the monitor's size (the screen's, 1024 x 768), made small: in windows of its
  # proportions, wider and taller.
  for case in "window 640x480 640x480+0+0" "window 640x360 480x360+80+0" "host 300x400 300x225+0+87"; do
    read -r kind at place <<<"$case"
    if [ "$kind" = window ]; then
      play "$at" "$work/Demo.scr" --window "$at"
      check "--window $at opens a window of that size" $?
      target=$(window_of Demo "$at")
    else
      host_start "$at"
      play 1x1 "$work/Demo.scr" --window-id "$id"
      target=$id
    fi
    scaled_equals 2500 "$target" "$work/render/root/at-2500.png" "$place" "the $kind of $at"
    kill -TERM "$pid"
    ends_with "$pid" 0
    check "SIGTERM ends the run in the $kind of $at with exit code 0" $?
    [ "$kind" = host ] && host_stop
  done

  # A window over part of the picture goes away after the picture was drawn: the
  # player draws what it uncovers again.
  host_start 600x400
  play 1x1 "$work/Demo.scr" -root
  sleep 1.5
  host_stop
  shot_equals 2500 root "$work/render/root/at-2500.png" "the root window"
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the run on the root window with exit code 0" $?
  no_temp_files
  check "the runs leave no temporary file" $?
  ;;

sound)
  . "$here/../e2e/pulse-lib.sh"
  # Track 0: 3 s of 440 Hz, then 1.1 s of silence; track 1: 1 s of 880 Hz in another
  # format, then 2.1 s; then track 0 again, which the key ends.
  sox -n -r 22050 -c 1 -b 16 "$work/low.wav" synth 3 sine 440 vol 0.5
  sox -n -r 48000 -c 2 -b 8 "$work/high.wav" synth 1 sine 880 vol 0.5
  printf '%s\n' '{"audio": [{"file": "low.wav", "TimeBetweenTracks": 1},
                            {"file": "high.wav", "TimeBetweenTracks": 2}]}' >"$work/Sound.json"
  "$tools/mksaver" "$work/Sound.json" "$work/Sound.scr" --engine "$work/engine.bin" >/dev/null
  check "mksaver makes the saver" $?
  rm -rf "$XDG_RUNTIME_DIR"
  pulse_start
  check "the audio server runs" $?
  record_start "$work/rec.raw"
  check "the recording runs" $?
  SDL_AUDIODRIVER=pulseaudio play "$size" "$work/Sound.scr" --fullscreen
  check "--fullscreen covers the screen" $?
  # Track 0 again plays from about 7.2 s after the first sound, which comes within
  # a second after the window, for 3 s.
  sleep 9
  key_ends_recorded_run

  echo "key at $key_at s"
  # Without Wine between them the key stops the sound within half a second.
  check_playlist "$work/rec.wav" "$key_at" 0.5
  no_temp_files
  check "the run leaves no temporary file" $?

  # Again under a recorder that asks the server for no latency of its own: a track
  # that opened a sound stream of its own began that much late, and a pause of 2.1 s
  # took 4.
  record_start "$work/rec.raw" server
  check "the recording at the server's latency runs" $?
  SDL_AUDIODRIVER=pulseaudio play "$size" "$work/Sound.scr" --fullscreen
  check "--fullscreen covers the screen" $?
  sleep 10
  key_ends_recorded_run
  mapfile -t sounds < <("$here/../e2e/sound-segments.sh" "$work/rec.wav")
  printf "heard at the server's latency (start end Hz): %s\n" "${sounds[@]}"
  [ "${#sounds[@]}" -ge 3 ]
  check "track 0, track 1 and track 0 again at the server's latency" $?
  read -r _ e0 _ <<<"${sounds[0]:-0 0 0}"
  read -r s1 e1 _ <<<"${sounds[1]:-0 0 0}"
  read -r s2 _ _ <<<"${sounds[2]:-0 0 0}"
  gap0=$(awk -v a="$e0" -v b="$s1" 'BEGIN { print b - a }')
  gap1=$(awk -v a="$e1" -v b="$s2" 'BEGIN { print b - a }')
  in_range "$gap0" 0.9 1.5
  check "a pause of 1.1 s after track 0 at the server's latency ($gap0 s)" $?
  in_range "$gap1" 1.9 2.5
  check "a pause of 2.1 s after track 1 at the server's latency ($gap1 s)" $?
  no_temp_files
  check "the run leaves no temporary file" $?
  ;;

video)
  . "$here/../e2e/pulse-lib.sh"
  # Two seconds of picture, magenta then yellow, and under the magenta second a
  # second of 440 Hz at half the full scale (the sound stream is the shorter).
  ffmpeg -loglevel error -y -f lavfi \
    -i "color=c=0xFF00FF:s=320x240:r=10:d=1[a];color=c=0xFFFF00:s=320x240:r=10:d=1[b];[a][b]concat=n=2:v=1:a=0" \
    -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1,volume=4" \
    -c:v cinepak -c:a pcm_s16le -ac 1 "$work/clip.avi"
  check "ffmpeg encodes the video with its sound" $?
  video_saver() {
    printf '%s\n' "$1" >"$work/Video.json"
    "$tools/mksaver" "$work/Video.json" "$work/Video.scr" --engine "$work/engine.bin" >/dev/null
  }
  # Seconds of recording between two moments of now().
  span() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1000000 }'; }
  segments() { "$here/../e2e/sound-segments.sh" "$1"; }
  video_saver '{"video": {"file": "clip.avi", "VidEffect": 0, "VidHSize": 320, "VidVSize": 240,
                          "VidPosX": 100, "VidPosY": -50}}'
  check "mksaver makes the still video saver" $?
  rm -rf "$XDG_RUNTIME_DIR"
  pulse_start
  check "the audio server runs" $?
  record_start "$work/rec.raw"
  check "the recording runs" $?
  rec_t0=$(now)
  SDL_AUDIODRIVER=pulseaudio play "$size" "$work/Video.scr" --fullscreen
  check "--fullscreen covers the screen" $?
  window_at=$(span "$rec_t0" "$t0")
  x=$((${size%x*} / 2 + 100 - 160))
  y=$((${size#*x} / 2 - 50 - 120))
  # Screenshots for about seven seconds, over three loops of the video; each with the
  # stretch of the recording it was taken in.
  seen_magenta=0 seen_yellow=0
  : >"$work/shots.txt"
  for i in $(seq 60); do
    sleep 0.2
    shot="$work/shots/video-$i.png"
    before=$(recorded_seconds "$work/rec.raw")
    import -window root "$shot"
    after=$(recorded_seconds "$work/rec.raw")
    colour=none
    for c in FF00FF FFFF00; do
      [ "$(convert "$shot" -fuzz 25% -fill black +opaque "#$c" -format "%@" info: 2>/dev/null)" = "320x240+$x+$y" ] && colour=$c
    done
    [ "$colour" = FF00FF ] && seen_magenta=1
    [ "$colour" = FFFF00 ] && seen_yellow=1
    echo "$before $after $colour" >>"$work/shots.txt"
    in_range "$after" 0 "$(awk -v w="$window_at" 'BEGIN { print w + 7 }')" || break
  done
  [ "$seen_magenta" = 1 ] && [ "$seen_yellow" = 1 ]
  check "the video's frames fill its panel at ($x, $y): magenta $seen_magenta, yellow $seen_yellow" $?
  # The key comes in the middle of a tone: half a second into the loop after next,
  # reckoned from the last tone heard so far.
  cp "$work/rec.raw" "$work/part.raw"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/part.raw" -c 1 "$work/part.wav"
  last_start=$(segments "$work/part.wav" | awk 'END { print $1 }')
  key_target=$(awk -v s="${last_start:-0}" -v now="$(recorded_seconds "$work/rec.raw")" \
    'BEGIN { t = s + 0.5; while (t < now + 0.3) t += 2; print t }')
  until in_range "$(recorded_seconds "$work/rec.raw")" "$key_target" 1e9; do sleep 0.01; done
  key_ends_recorded_run
  no_temp_files
  check "the run leaves no temporary file" $?

  mapfile -t sounds < <(segments "$work/rec.wav")
  echo "window at $window_at s, key at $key_at s"
  printf 'heard (start end Hz): %s\n' "${sounds[@]}"
  [ "${#sounds[@]}" -ge 3 ]
  check "the tone is heard in every loop of the video (${#sounds[@]} times)" $?
  read -r first_start _ <<<"${sounds[0]:-0 0 0}"
  seen_at=$(awk '$3 != "none" { print $2; exit }' "$work/shots.txt")
  in_range "$first_start" "$window_at" "${seen_at:-0}"
  check "the tone starts after the window and by the time the picture is seen ($first_start s, seen by ${seen_at:-never} s)" $?
  # Each but the last (which the key ends) lasts the tone's second; each starts with
  # the next loop of the video, two seconds after the one before.
  bad=$(printf '%s\n' "${sounds[@]}" | awk -v n="${#sounds[@]}" '
    { if ($3 < 420 || $3 > 460) print "tone " NR ": " $3 " Hz"
      if (NR < n && ($2 - $1 < 0.85 || $2 - $1 > 1.15)) print "tone " NR ": " $2 - $1 " s"
      if (NR > 1 && ($1 - prev < 1.9 || $1 - prev > 2.2)) print "tone " NR ": " $1 - prev " s after the last"
      prev = $1 }')
  [ -z "$bad" ]
  check "each tone is 440 Hz, lasts 1 s and starts 2 s after the one before ${bad:+($bad)}" $?
  read -r last_start last_end _ <<<"${sounds[-1]:-0 0 0}"
  in_range "$key_at" "$last_start" "$last_end" &&
    in_range "$last_end" "$key_at" "$(awk -v k="$key_at" 'BEGIN { print k + 0.5 }')"
  check "the key stops the tone at once (silent from $last_end s, the key at $key_at s)" $?
  # The sound is in step with the picture: magenta is on the screen while the tone
  # is heard, yellow while it is not. A shot within 0.15 s of a tone's start or end
  # (the output's latency, the shot's own time) tells nothing.
  verdict=$(printf '%s\n' "${sounds[@]}" | awk -v m=0.15 '
    NR == FNR { s[NR] = $1; e[NR] = $2; n = NR; next }
    $3 == "none" { next }
    { inside = 0; near = 0
      for (i = 1; i <= n; i++) {
        if ($1 >= s[i] + m && $2 <= e[i] - m) inside = 1
        if ($2 > s[i] - m && $1 < s[i] + m || $2 > e[i] - m && $1 < e[i] + m) near = 1
      }
      if (near) next
      if ($3 == "FF00FF") { if (inside) good_m++; else bad++ }
      if ($3 == "FFFF00") { if (inside) bad++; else good_y++ } }
    END { printf "%d %d %d", good_m, good_y, bad }' - "$work/shots.txt")
  read -r agree_m agree_y disagree <<<"$verdict"
  [ "$agree_m" -ge 1 ] && [ "$agree_y" -ge 1 ] && [ "$disagree" -eq 0 ]
  check "magenta with the tone in $agree_m shots, yellow without it in $agree_y, against it in $disagree" $?

  video_saver '{"video": {"file": "clip.avi", "VidEffect": 1, "VidHSize": 320, "VidVSize": 240,
                          "VidOption3": 5, "VidOption4": 5, "VidOption8": 100}}'
  check "mksaver makes the moving video saver" $?
  play "$size" "$work/Video.scr" --fullscreen
  check "--fullscreen covers the screen" $?
  # Whichever colour the video shows: the panel is where it is not black.
  for i in $(seq 50); do
    first=$(import -window root "$work/shots/moving-1.png"; convert "$work/shots/moving-1.png" -format '%@' info:)
    [ "${first%%+*}" = 320x240 ] && break
    sleep 0.2
  done
  sleep 1
  second=$(import -window root "$work/shots/moving-2.png"; convert "$work/shots/moving-2.png" -format '%@' info:)
  [ "${first%%+*}" = 320x240 ] && [ "${second%%+*}" = 320x240 ] && [ "$first" != "$second" ]
  check "the moving panel is somewhere else a second later ($first, then $second)" $?
  xdotool key space
  ends_with "$pid" 0
  check "a key ends the run with exit code 0" $?
  ;;

settings)
  registry="$work/config/saver-play/registry"
  listed=$("$player" --config "$work/Demo.scr")
  check "--config lists the choices without saving any" $?
  [ "$listed" = "$(printf '%s\n' 'logo=1 speed=30 (25 to 1000) hstep=3 (1 to 10) vstep=2 (1 to 10)' \
                                  'logo=2 speed=40 (25 to 1000) hstep=2 (1 to 10)' 'fullscreen=0')" ] && [ ! -e "$registry" ]
  check "the demo saver's two logos and its background choice: $listed" $?
  # The system's general values, which the terminal does not offer, stay as they are.
  mkdir -p "$work/config/saver-play"
  general='[Software\Microsoft\Windows\CurrentVersion\Screen Savers]'
  printf '%s\n' "$general" 'Mouse Threshold=dword:00000190' >"$registry"
  "$player" --config "$work/Demo.scr" logo=2 speed=50 fullscreen=1 logo=1 hstep=7 >/dev/null
  check "--config saves the settings" $?
  for line in 'BgFullScreen=dword:00000001' 'Option3Logo0=dword:00000007' 'Option8Logo1=dword:00000032' \
              'Option3Logo1=dword:00000002' 'Mouse Threshold=dword:00000190'; do
    grep -qxF "$line" "$registry"
    check "the registry file holds $line" $?
  done
  [ "$(awk -v k="$general" '$0 == k { inside = 1; next } /^\[/ { inside = 0 } inside' "$registry")" = \
    'Mouse Threshold=dword:00000190' ]
  ok=$?
  check "--config writes none of the system's general values: $(tr '\n' ' ' <"$registry")" $ok
  # Another save keeps every value that it was not asked to change.
  grep -v '^Option8Logo1=' "$registry" >"$work/kept.txt"
  "$player" --config "$work/Demo.scr" logo=2 speed=60 >/dev/null
  check "--config saves one more setting" $?
  grep -qxF 'Option8Logo1=dword:0000003c' "$registry" && [ -z "$(grep -vxFf "$registry" "$work/kept.txt")" ]
  ok=$?
  check "the other values are as they were: $(grep -vxFf "$registry" "$work/kept.txt" | tr '\n' ' ')" $ok
  saved=$(md5sum <"$registry")
  for bad in speed=20 mute=1 logo=3 hstep=x colour=1; do
    "$player" --config "$work/Demo.scr" fullscreen=0 "$bad" >/dev/null 2>"$work/config.err"
    [ $? -eq 1 ] && grep -q "nothing saved" "$work/config.err" && [ "$(md5sum <"$registry")" = "$saved" ]
    ok=$?
    check "--config refuses $bad and saves nothing: $(cat "$work/config.err")" $ok
  done
  # What is there instead of a registry file is refused by name at once, by the
  # player and by --config, and left as it is.
  cp "$registry" "$work/registry.saved"
  for what in folder FIFO /dev/zero /dev/urandom; do
    rm -rf "$registry"
    case $what in
      folder) mkdir "$registry" ;;
      FIFO) mkfifo "$registry" ;;
      *) ln -s "$what" "$registry" ;;
    esac
    for run in "--config $work/Demo.scr speed=60" "$work/Demo.scr --window 64x48"; do
      # shellcheck disable=SC2086
      timeout 20 "$player" $run >/dev/null 2>"$work/config.err"
      status=$?
      [ $status -eq 1 ] &&
        grep -qxF "saver-play: the registry $registry is not a plain file; it is left as it is" "$work/config.err"
      ok=$?
      check "saver-play ${run%% *} refuses a registry that is a $what: exit $status, $(cat "$work/config.err")" $ok
    done
  done
  rm -rf "$registry"
  cp "$work/registry.saved" "$registry"
  chmod 444 "$registry"
  "$player" --config "$work/Demo.scr" fullscreen=0 >"$work/config.out" 2>"$work/config.err"
  status=$?
  [ $status -eq 1 ] && [ ! -s "$work/config.out" ] && [ "$(md5sum <"$registry")" = "$saved" ] &&
    [ "$(stat -c %a "$registry")" = 444 ] &&
    grep -qxF "saver-play: cannot write the registry $registry (read-only)" "$work/config.err"
  ok=$?
  check "--config leaves a read-only registry as it is: exit $status, $(cat "$work/config.err")" $ok
  chmod 644 "$registry"
  # A value of the wrong type is named and set aside: listing shows the saver's own
  # value and a setting repairs it.
  sed -i 's/^BgFullScreen=.*/BgFullScreen="yes"/' "$registry"
  listed=$("$player" --config "$work/Demo.scr" 2>"$work/config.err")
  status=$?
  [ $status -eq 0 ] && [ "${listed##*$'\n'}" = fullscreen=0 ] && grep -qF 'BgFullScreen="yes"' "$registry" &&
    grep -qxF "saver-play: BgFullScreen in the registry is text, not a number; the saver's own value stands" \
      "$work/config.err"
  ok=$?
  check "--config lists a saver whose BgFullScreen is text: exit $status, $(cat "$work/config.err")" $ok
  "$player" --config "$work/Demo.scr" fullscreen=1 >/dev/null 2>&1 && grep -qxF 'BgFullScreen=dword:00000001' "$registry"
  check "--config repairs a BgFullScreen of the wrong type" $?

  # XScreenSaver's own settings around the list, which stay as they are.
  printf '%s\n' 'mode:		one' 'selected:	0' 'ignoreUninstalledPrograms: True' 'programs:	\' \
    '  maze --root \n\' '- GL: gears --root \n' '' 'timeout:	0:10:00' >"$work/.xscreensaver"
  cp "$work/.xscreensaver" "$work/xscreensaver.before"
  "$player" --install-xscreensaver "$work/Demo.scr" >/dev/null && "$player" --install-xscreensaver "$work/Demo.scr" >/dev/null
  check "--install-xscreensaver runs twice" $?
  [ "$(grep -c '"Demo"' "$work/.xscreensaver")" = 1 ] &&
    grep -qxF "  \"Demo\"  $player '$work/Demo.scr' --root \\n\\" "$work/.xscreensaver"
  ok=$?
  check "~/.xscreensaver runs the saver once as a hack, first, the player's path bare: $(grep '"Demo"' "$work/.xscreensaver")" $ok
  # The hack's own command line, as XScreenSaver runs it through the shell.
  command=$(sed -n 's/^  "Demo"  \(.*\) \\n.*$/\1/p' "$work/.xscreensaver")
  coproc HOST { exec "$x_host" 320 240; }
  pids+=("$HOST_PID")
  read -r -t 10 id <&"${HOST[0]}"
  render "$work/Demo.scr" "$size" 2500 screen || exit 1
  XSCREENSAVER_WINDOW=$id sh -c "exec $command" >>"$work/play.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for i in $(seq 500); do [ -n "$(window_of Demo 1x1)" ] && break; sleep 0.02; done
  t0=$(now)
  scaled_equals 2500 "$id" "$work/render/screen/at-2500.png" 320x240+0+0 "the hack run by its command line"
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the hack with exit code 0" $?
  kill "$HOST_PID"

  # XScreenSaver's settings program (as a user: it runs no hack as root) with the
  # saver selected and hacks that are not installed left out of its list: it runs
  # the saver in its preview, which shows the whole screen made small.
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod -R a+rwX "$work"
  fi
  NO_AT_BRIDGE=1 "${as_user[@]}" xscreensaver-settings >"$work/settings.log" 2>&1 &
  settings_pid=$!
  pids+=("$settings_pid")
  hack=
  for i in $(seq 300); do hack=$(window_of Demo 1x1) && [ -n "$hack" ] && break; sleep 0.05; done
  t0=$(now)
  [ -n "$hack" ]
  check "xscreensaver-settings runs the installed saver in its preview" $?
  hack_pid=$(xprop -id "${hack:-0}" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')
  preview=$(xwininfo -root -tree | awk '/"XScreenSaver Settings Preview"/ { print $1; exit }')
  geometry=$(xwininfo -id "${preview:-0}" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  place=$(awk -v g="$geometry" 'BEGIN { split(g, a, "x"); w = a[1]; h = a[2]
    pw = w; ph = int((768 * w + 512) / 1024); if (ph > h) { ph = h; pw = int((1024 * h + 384) / 768) }
    printf "%dx%d+%d+%d", pw, ph, int((w - pw) / 2), int((h - ph) / 2) }')
  scaled_equals 2500 "${preview:-0}" "$work/render/screen/at-2500.png" "$place" "the settings program's preview of $geometry"
  kill "$settings_pid"
  [ -n "$hack_pid" ] && kill -TERM "$hack_pid" 2>/dev/null
  wait "$settings_pid" 2>/dev/null

  "$player" --uninstall-xscreensaver "$work/Demo.scr" >/dev/null
  check "--uninstall-xscreensaver takes the saver out" $?
  cmp -s "$work/.xscreensaver" "$work/xscreensaver.before"
  ok=$?
  check "~/.xscreensaver is as it was before the saver went in: $(diff "$work/xscreensaver.before" "$work/.xscreensaver" | tr '\n' ' ')" $ok
  "$player" --uninstall-xscreensaver "$work/Demo.scr" 2>"$work/uninstall.err"
  [ $? -eq 1 ] && grep -q "Demo is no hack in" "$work/uninstall.err" && cmp -s "$work/.xscreensaver" "$work/xscreensaver.before"
  ok=$?
  check "a second --uninstall-xscreensaver finds nothing and changes nothing: $(cat "$work/uninstall.err")" $ok
  ;;

files)
  # Files that are no saver: a photo, a text file, an empty file, a saver cut short.
  convert -size 1600x1200 xc: +noise Random "$work/photo.jpg"
  cp /etc/passwd "$work/passwd"
  : >"$work/empty.scr"
  head -c 700000 "$work/Demo.scr" >"$work/cut.scr"
  [ "$(stat -c %s "$work/photo.jpg")" -gt 640000 ] && [ "$(stat -c %s "$work/Demo.scr")" -gt 700000 ]
  check "the photo and the saver are larger than the part a saver's index takes" $?
  printf 'mode: one\n' >"$work/.xscreensaver"
  for case in "photo.jpg:holds no saver package" "passwd:is too short for a saver" "empty.scr:is empty" \
              "cut.scr:is cut short or damaged" "missing.scr:does not exist"; do
    file=$work/${case%%:*} reason=${case#*:}
    for how in play --config --install-xscreensaver; do
      args=("$file")
      [ "$how" = play ] || args=("$how" "$file")
      started=$(now)
      timeout 10 "$player" "${args[@]}" >"$work/out.txt" 2>"$work/err.txt"
      rc=$?
      [ $rc -eq 1 ] && [ "$(wc -l <"$work/err.txt")" = 1 ] && [ ! -s "$work/out.txt" ] &&
        grep -qF "saver-play: $file is no saver: it $reason" "$work/err.txt" &&
        [ -z "$(window_of "$(basename "$file" .scr)" '')" ] && [ "$(cat "$work/.xscreensaver")" = "mode: one" ]
      ok=$?
      check "${how#--} ${case%%:*}: exit status $rc, $(cat "$work/err.txt"), no window, settings as they were" $ok
    done
  done

  # A saver named without .scr keeps its whole name: the window's title, the hack's name.
  cp "$work/Demo.scr" "$work/Holiday"
  play 800x600 "$work/Holiday"
  check "a saver named Holiday plays in a window of that title" $?
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the run with exit code 0" $?
  "$player" --install-xscreensaver "$work/Holiday" >/dev/null && grep -qF '"Holiday"  ' "$work/.xscreensaver"
  ok=$?
  check "its hack is named Holiday: $(grep Holiday "$work/.xscreensaver")" $ok

  # Without a sound output: said once, and the show plays silent.
  sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 0.5 sine 440
  printf '%s\n' '{"audio": [{"file": "tone.wav", "TimeBetweenTracks": 0}]}' >"$work/Sound.json"
  "$tools/mksaver" "$work/Sound.json" "$work/Sound.scr" --engine "$work/engine.bin" >/dev/null
  check "mksaver makes the sound saver" $?
  : >"$work/play.log"
  SDL_AUDIODRIVER=alsa AUDIODEV=saver-play-no-such-device play 800x600 "$work/Sound.scr"
  check "the sound saver plays without a sound output" $?
  sleep 3
  kill -TERM "$pid"
  ends_with "$pid" 0
  check "SIGTERM ends the silent run with exit code 0" $?
  [ "$(wc -l <"$work/play.log")" = 1 ] && grep -q '^saver-play: no sound output (.*); the show plays silent$' "$work/play.log"
  ok=$?
  check "one line says there is no sound output: $(head -c 600 "$work/play.log")" $ok
  ;;

monitors)
  render "$work/Demo.scr" 800x600 2500 primary || exit 1
  convert -size 640x480 xc:black "$work/render/black.png"
  # Anything but black where no window is: a monitor left uncovered shows.
  xsetroot -solid '#3050a0'
  # set_monitors NAME:WxH+X+Y...: the server's monitors, the first on the screen's
  # output, a name with a leading * primary; the ones set before go.
  set_monitors() {
    local m name geometry w h output=screen
    for name in $(xrandr --listmonitors | awk 'NR > 1 && $2 !~ /^\+/ { sub(/^\*/, "", $2); print $2 }'); do
      xrandr --delmonitor "$name" >/dev/null || return 1
    done
    for m in "$@"; do
      name=${m%%:*} geometry=${m#*:}
      w=${geometry%%x*} h=${geometry#*x} h=${h%%+*}
      xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+${geometry#*+}" "$output" >/dev/null ||
        return 1
      output=none
    done
  }
  # regions_at MS LABEL GEOMETRY FRAME...: at MS after the start, each part of the
  # screen equals its frame.
  regions_at() {
    sleep_until "$1"
    local label=$2 shot="$work/shots/$2.rgb" geometry frame part same
    shift 2
    import -window root -depth 8 "rgb:$shot"
    while [ $# -ge 2 ]; do
      geometry=$1 frame=$2
      shift 2
      part="$work/shots/$label-$geometry.png"
      convert -size "$screen" -depth 8 "rgb:$shot" -crop "$geometry" +repage "$part"
      raw "$part" | cmp -s - <(raw "$frame")
      same=$?
      [ "$same" -ne 0 ] && echo "  $part differs from $frame in $(compare -metric AE "$part" "$frame" null: 2>&1) pixels"
      check "$label: $geometry equals $(basename "$frame")" "$same"
    done
  }

  # The primary first and at the root's origin, a monitor right of it and one that
  # mirrors the primary's top-left corner.
  set_monitors '*A0:800x600+0+0' 'A1:640x480+800+0' 'A2:400x300+0+0'
  ok=$?
  check "the server has the monitors: $(xrandr --listmonitors | tr '\n' ' ')" $ok
  xdotool mousemove 1000 200
  play 800x600 "$work/Demo.scr" --fullscreen
  check "--fullscreen shows at the primary monitor's size" $?
  regions_at 2500 "primary-at-origin" 800x600+0+0 "$work/render/primary/at-2500.png" \
    640x480+800+0 "$work/render/black.png"
  # In the black window's own coordinates the pointer would have jumped by 800.
  xdotool mousemove 1003 202
  sleep 0.5
  kill -0 "$pid" 2>/dev/null
  check "a movement within the threshold over the black monitor leaves the run going" $?
  xdotool key space
  ends_with "$pid" 0
  check "a key ends the run with exit code 0" $?

  # The primary listed and flagged, right of a monitor at the root's origin.
  set_monitors 'B0:640x480+0+0' '*B1:800x600+640+0'
  ok=$?
  check "the server has the monitors: $(xrandr --listmonitors | tr '\n' ' ')" $ok
  xdotool mousemove 200 200
  play 800x600 "$work/Demo.scr" --fullscreen
  check "--fullscreen shows at the primary monitor's size" $?
  regions_at 2500 "primary-right" 800x600+640+0 "$work/render/primary/at-2500.png" \
    640x480+0+0 "$work/render/black.png"
  xdotool click 1
  ends_with "$pid" 0
  check "a click over the black monitor ends the run with exit code 0" $?
  no_temp_files
  check "the runs leave no temporary file" $?
  ;;

*)
  echo "unknown step: $step" >&2
  exit 2
  ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "saver-play's messages:"
  cat "$work/play.log"
fi
[ "$failures" -eq 0 ]
