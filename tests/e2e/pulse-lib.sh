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

# record_start FILE: 44.1 kHz stereo 16-bit raw samples of the sink into FILE, from
# when this returns; the recorder's pid in $rec.
record_start() {
  parec -d cap.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=20 >"$1" &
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
