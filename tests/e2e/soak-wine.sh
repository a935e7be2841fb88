#!/usr/bin/env bash
# The soak run under Wine: a saver played with "/s" for MINUTES real minutes (10),
# with what its process holds measured after its first minute, every minute and at
# the end: threads and working set as Windows reports them, resident memory, threads
# and open descriptors of its process on the host (Wine 8 counts no handles: its
# GetProcessHandleCount gives 0, so the descriptors stand in), and the files in the
# user's temporary folder. Then a key ends it. Exit code 0 when the figures stayed flat
# (the start against the last sample with as many temporary files, as an open track
# holds threads and descriptors of its own), the run ended with 0 and no file was left.
# Sound goes to a private PulseAudio server with a null sink when pulseaudio is
# installed.
#   soak-wine.sh SAVER PROCESS_FIGURES [MINUTES]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
saver=$1 figures=$2 minutes=${3:-10}
wine_session_start || exit 1
name=$(basename "$saver")
temp="$WINEPREFIX/drive_c/users/$(id -un)/Temp"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  pulseaudio --daemonize=no --exit-idle-time=-1 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.2; done
  pactl load-module module-null-sink sink_name=cap >/dev/null && pactl set-default-sink cap
  pactl unload-module module-suspend-on-idle >/dev/null 2>&1
  echo "sound: a private PulseAudio server with a null sink"
else
  echo "sound: no audio server (every play reports failure at once)"
fi

temp_files() { find "$temp" -maxdepth 1 -type f -name 'saver-*' 2>/dev/null | wc -l; }
measure() {  # measure LABEL: one line of figures, kept in $line
  local f host
  f=$(wine "$figures" "$name" 2>/dev/null | tr -d '\r' | awk '{ print "threads", $6, "working", $10 }')
  # The process on the host carries the executable's name.
  host=$(pgrep -x "${name:0:15}" | head -n 1)
  line="$f rss $(awk '/^VmRSS:/ { print $2 }' "/proc/$host/status") host-threads \
$(awk '/^Threads:/ { print $2 }' "/proc/$host/status") fds $(ls "/proc/$host/fd" | wc -l) temp $(temp_files)"
  printf '%-6s %5s s  %s\n' "$1" "$(( $(date +%s) - began ))" "$line"
}
field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$1"; }

before=$(temp_files)
began=$(date +%s)
# Wine's own messages go to a log beside the prefix, for a run that ends early.
log="$SAVER_WINE_DIR/soak-wine.log"
timeout --kill-after=5 $((minutes * 60 + 120)) wine "$saver" /s >"$log" 2>&1 &
run=$!
pids+=($run)
ended() { kill -0 "$run" 2>/dev/null && return 1; wait "$run"; echo "the saver ended by itself, exit code $? (see $log)"; }
sleep 60
ended && exit 1
measure start
start=$line
end=$line endMinute=1
for ((m = 2; m <= minutes; m++)); do
  sleep 60
  ended && exit 1
  measure "$([ $m -eq "$minutes" ] && echo end || echo minute)"
  # What the process holds depends on whether a track is open (one temporary file
  # more): the start is compared with the last sample in the same state.
  [ "$(field "$line" temp)" = "$(field "$start" temp)" ] && end=$line endMinute=$m
done
xdotool key space
rc=1
for _ in $(seq 200); do
  if ! kill -0 "$run" 2>/dev/null; then wait "$run"; rc=$?; break; fi
  sleep 0.1
done
sleep 1
after=$(temp_files)
echo "exit code $rc; temporary files $before before the run, $after after it"
ok=1
echo "compared: the start and minute $endMinute"
[ "$endMinute" -gt $((minutes / 2)) ] || { echo "no sample of the second half in the start's state"; ok=0; }
for k in threads host-threads fds; do
  [ "$(field "$start" $k)" = "$(field "$end" $k)" ] || { echo "$k: $(field "$start" $k) -> $(field "$end" $k)"; ok=0; }
done
grown=$(( $(field "$end" rss) - $(field "$start" rss) ))
echo "resident memory ${grown} KiB from the start to the last sample in the same state"
[ "$grown" -le 2048 ] || ok=0
[ "$(field "$start" temp)" = "$(field "$end" temp)" ] || ok=0
[ "$rc" -eq 0 ] && [ "$after" -eq "$before" ] || ok=0
[ $ok -eq 1 ] && echo "flat" || { echo "NOT FLAT"; exit 1; }
