# Sourced by the tests that listen to what Wine plays: a private PulseAudio server
# whose null sink "cap" takes the sound, and a recording of its monitor.
# The caller keeps its work folder in $work and a pids array for its cleanup.

# pulse_start: the server, with a silent stream that keeps the sink running so that
# a recording has a true timeline.
pulse_start() {
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  pulseaudio --daemonize=no -n --exit-idle-time=-1 --log-target=stderr --log-level=error \
      --load=module-native-protocol-unix --load="module-null-sink sink_name=cap" 2>"$work/pulse.log" &
  pids+=($!)
  local i
  for i in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then cat "$work/pulse.log" >&2; return 1; fi
  pactl set-default-sink cap
  pacat -p -d cap --format=s16le --rate=44100 --channels=2 </dev/zero &
  pids+=($!)
}

# record_start FILE [LATENCY]: 44.1 kHz stereo 16-bit raw samples of the sink into
# FILE, from when this returns; the recorder's pid in $rec. The recorder asks for
# 20 ms of latency, or LATENCY ms; "server" asks for none, as a desktop's recorder,
# and the sink then runs up to seconds ahead of what it plays.
record_start() {
  local latency=(--latency-msec="${2:-20}")
  [ "${2:-}" = server ] && latency=()
  parec -d cap.monitor --format=s16le --rate=44100 --channels=2 "${latency[@]}" >"$1" &
  rec=$!
  pids+=($rec)
  local i
  for i in $(seq 100); do [ "$(stat -c %s "$1")" -gt 17640 ] && break; sleep 0.05; done
  [ "$(stat -c %s "$1")" -gt 17640 ]
}

# record_stop RAW WAV: ends the recording and converts it to a mono WAV.
record_stop() {
  kill -INT "$rec"
  wait "$rec" 2>/dev/null
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -c 1 "$2"
}

# Seconds of recording in a raw file of that format so far.
recorded_seconds() { awk -v n="$(stat -c %s "$1")" 'BEGIN { printf "%.3f", n / 176400 }'; }

# in_range VALUE LOW HIGH
in_range() { awk -v v="$1" -v l="$2" -v h="$3" 'BEGIN { exit !(v >= l && v <= h) }'; }

# check_playlist WAV KEY_AT KEY_LAG: the caller's check of a recording of the playlist
# that the media tests play: track 0 (3 s of 440 Hz), a pause of 1.1 s, track 1 (1 s
# of 880 Hz), 2.1 s, then track 0 again, which a key at KEY_AT stopped within KEY_LAG
# seconds.
check_playlist() {
  local sounds s0 e0 f0 s1 e1 f1 s2 e2 f2 gap0 gap1
  mapfile -t sounds < <("$(dirname "${BASH_SOURCE[0]}")/sound-segments.sh" "$1")
  printf 'heard (start end Hz): %s\n' "${sounds[@]}"
  [ "${#sounds[@]}" -eq 3 ]
  check "three sounds: track 0, track 1, track 0 again" $?
  read -r s0 e0 f0 <<<"${sounds[0]:-0 0 0}"
  read -r s1 e1 f1 <<<"${sounds[1]:-0 0 0}"
  read -r s2 e2 f2 <<<"${sounds[2]:-0 0 0}"
  in_range "$f0" 420 460 && in_range "$f2" 420 460
  check "track 0 is the 440 Hz tone ($f0 Hz, $f2 Hz)" $?
  in_range "$f1" 840 920
  check "track 1 is the 880 Hz tone ($f1 Hz)" $?
  in_range "$(awk -v a="$s0" -v b="$e0" 'BEGIN { print b - a }')" 2.8 3.2
  check "track 0 plays for 3 s ($s0 to $e0)" $?
  in_range "$(awk -v a="$s1" -v b="$e1" 'BEGIN { print b - a }')" 0.8 1.2
  check "track 1 plays for 1 s ($s1 to $e1)" $?
  gap0=$(awk -v a="$e0" -v b="$s1" 'BEGIN { print b - a }')
  gap1=$(awk -v a="$e1" -v b="$s2" 'BEGIN { print b - a }')
  in_range "$gap0" 0.9 1.5
  check "a pause of 1.1 s after track 0 ($gap0 s)" $?
  in_range "$gap1" 1.9 2.5
  check "a pause of 2.1 s after track 1 ($gap1 s)" $?
  # The key's moment is read off the recording's length, which grows by parec's
  # chunks, and a sound's end is found to 10 ms: the sound may end that much before it.
  local key_early
  key_early=$(awk -v k="$2" 'BEGIN { print k - 0.05 }')
  awk -v k="$2" -v s="$s2" 'BEGIN { exit !(k >= s) }' && in_range "$e2" "$key_early" "$(awk -v k="$2" -v l="$3" 'BEGIN { print k + l }')"
  check "the key stops the playing track (silent from $e2 s, the key at $2 s)" $?
}
