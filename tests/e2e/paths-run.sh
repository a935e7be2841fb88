#!/usr/bin/env bash
# The paths and faults of real machines, under Wine on the session's Xvfb:
#   1. a saver at C:\Пример папка\Ünïcode saver.scr plays under code page 1252 and
#      under 1251 (its screenshots equal saver-render's frames), and the same with
#      TMP and TEMP at a folder with a Cyrillic name; nothing is left there;
#   2. its "/c" shows the package's picture and texts under the saver's real name,
#      and Enter writes the overrides under that name;
#   3. a run killed while a track plays leaves its track behind; the next run
#      removes it and leaves a file of another program alone;
#   4. a temporary folder of 2 MB with a track of about 2.1 MB, and one that
#      cannot be written: the error box names the folder and the reason, a key
#      closes it, and nothing is left behind.
#   paths-run.sh ENGINE TOOLS_DIR WITH_TEMP CONFIG_HELPER WORK_DIR
# Code pages: Wine takes the ANSI code page from the locale (LC_ALL): en_US.UTF-8
# gives 1252 and ru_RU.UTF-8 gives 1251. The locale must exist, or Wine takes the
# Unix side's names and arguments as ASCII; both are made once per build folder
# with localedef into a private LOCPATH (the prefix's registry value
# Nls\CodePage\ACP is not what Wine 8 reads).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/wine-env.sh"
. "$here/saver-lib.sh"
engine=$1 tools=$2 launcher=$3 helper=$4 work=$5
for tool in mksaver saver-render demo-pictures; do
  [ -x "$tools/$tool" ] || { echo "no native $tool in \"$tools\"" >&2; exit 1; }
done
wine_session_start || exit 1
export LOCPATH="$SAVER_WINE_DIR/locales"
mkdir -p "$LOCPATH"
for l in en_US ru_RU; do
  [ -d "$LOCPATH/$l.UTF-8" ] || localedef -i $l -f UTF-8 "$LOCPATH/$l.UTF-8" || exit 1
done
export LC_ALL=en_US.UTF-8
rm -rf "$work"
mkdir -p "$work/render" "$work/shots"
size=${SAVER_XVFB_SIZE%x*}
pids=()
mounts=()
cleanup() {
  for p in "${started[@]}" "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$drive/$folder"
}
trap cleanup EXIT

"$tools/demo-pictures" "$work/pictures" >/dev/null || exit 1
sox -n -r 44100 -c 2 -b 16 "$work/track.wav" synth 12 sine 440 vol 0.1 || exit 1  # about 2 MB
cat >"$work/show.json" <<'JSON'
{
  "globals": {"Version": "Paths 1"},
  "startup": {"picture": "pictures/startup.jpg", "StartUpDisplayTime": 4000, "StartUpTransitionSpeed": 20},
  "dialog": {"picture": "pictures/startup.jpg", "Text1": "Paths"},
  "backgrounds": [
    {"picture": "pictures/bg-sunset.jpg", "UseFullScreen": true, "BgTranstype": 3, "BgImgSpeed": 20,
     "BgImgTrnTime": 60000}
  ]
}
JSON
sed 's/"backgrounds"/"audio": [{"file": "track.wav", "TimeBetweenTracks": 30}],\n  "backgrounds"/' \
  "$work/show.json" >"$work/sound.json"
"$tools/mksaver" "$work/show.json" "$work/show.scr" --engine "$engine" >/dev/null &&
  "$tools/mksaver" "$work/sound.json" "$work/sound.scr" --engine "$engine" >/dev/null || exit 1
startup_at=3
bg_at=11
"$tools/saver-render" "$work/show.scr" --size "$size" --at $((startup_at * 1000)),$((bg_at * 1000)) \
  --out "$work/render" >/dev/null || exit 1

drive="$WINEPREFIX/drive_c"
folder="Пример папка"
name="Ünïcode saver"
saver_win="C:\\$folder\\$name.scr"
mkdir -p "$drive/$folder"
cp "$work/show.scr" "$drive/$folder/$name.scr"

raw() { convert "$1" -depth 8 rgb:-; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }
full_screen_window() { xwininfo -root -tree 2>/dev/null | grep -q "  ${size}+0+0  +0+0"; }
# play TEMP_WIN SCR_WIN [BOXES]: the saver with "/s" and TMP, TEMP at TEMP_WIN, in the
# background (what the launcher prints in $work/launcher.out); $t0 once its window shows.
play() {
  timeout --kill-after=5 90 wine "$launcher" ${3:+--boxes} "$1" "$2" /s >"$work/launcher.out" 2>/dev/null &
  pid=$!
  started+=("$pid")
  local limit=$(($(now) + 30000000))
  while [ "$(now)" -lt "$limit" ]; do
    if full_screen_window; then t0=$(now); return 0; fi
    sleep 0.05
  done
  return 1
}
sleep_until() { local wait=$(($1 * 1000000 + t0 - $(now))); [ "$wait" -gt 0 ] && sleep "$((wait / 1000000)).$(printf %06d $((wait % 1000000)))"; }
shot_equals() {  # shot_equals SECONDS FRAME LABEL
  sleep_until "$1"
  local shot="$work/shots/$3.rgb"
  import -window root -depth 8 "rgb:$shot"
  raw "$2" | cmp -s - "$shot"
  local same=$?
  [ $same -eq 0 ] || convert -size "$size" -depth 8 "rgb:$shot" "$work/shots/$3.png"
  check "$3: the screen at $1 s equals saver-render's frame" $same
}
# end_by_key LABEL: a key ends the run with exit code 0.
end_by_key() {
  xdotool key space
  ends_within "$pid" 15
  [ "${rc:-1}" = 0 ]
  check "$1: a key ends the run with exit code 0" $?
}
listing() { (cd "$1" && ls -A | sort); }

# 1. The Unicode saver path under both code pages, and a Cyrillic temporary folder.
temp_plain="$work/temp"
mkdir -p "$temp_plain"
temp_plain_win=$(winepath -w "$temp_plain")
temp_cyrillic="$drive/users/Пользователь/Temp"
mkdir -p "$temp_cyrillic"
for run in "1252 $temp_plain_win $temp_plain" "1251 $temp_plain_win $temp_plain" \
           "1252 C:\\users\\Пользователь\\Temp $temp_cyrillic"; do
  read -r cp temp_win _ <<<"$run"
  case $cp in 1252) locale=en_US.UTF-8 ;; 1251) locale=ru_RU.UTF-8 ;; esac
  label="code page $cp, TEMP $temp_win"
  LC_ALL=$locale play "$temp_win" "$saver_win"
  check "$label: \"/s\" shows the saver window" $?
  shot_equals "$startup_at" "$work/render/at-$((startup_at * 1000)).png" "cp$cp-startup"
  shot_equals "$bg_at" "$work/render/at-$((bg_at * 1000)).png" "cp$cp-background"
  end_by_key "$label"
done
[ -z "$(listing "$temp_plain")" ] && [ -z "$(listing "$temp_cyrillic")" ]
check "no file is left in either temporary folder" $?

# 2. "/c" of the saver at that path, under both code pages: the package's picture and
# texts under the saver's real name, and Enter writes the overrides under it.
win() { winepath -w "$1" 2>/dev/null; }
helper() { wine "$helper" "$@" 2>/dev/null | tr -d '\r'; }
helper make "$(win "$engine")" "$(win "$work/dialog.scr")" false &&
  helper picture "$(win "$work/picture.ppm")" || exit 1
cp "$work/dialog.scr" "$drive/$folder/$name.scr"
overrides="HKCU\\Software\\ScreenSaver\\$name"
for locale in en_US.UTF-8 ru_RU.UTF-8; do
  export LC_ALL=$locale
  wine reg delete "$overrides" /f >/dev/null 2>&1
  timeout --kill-after=5 90 wine "$launcher" "$temp_plain_win" "$saver_win" /c >/dev/null 2>&1 &
  pid=$!
  started+=("$pid")
  rect=
  for ((i = 0; i < 100; i++)); do
    rect=$(helper locate "$name" ConfigImage) && [ -n "$rect" ] && break
    sleep 0.2
  done
  sleep 1.5
  import -window root "$work/shots/dialog-$locale.png"
  read -r x y w h <<<"${rect:-0 0 1 1}"
  [ -n "$rect" ] && [ "$(convert "$work/shots/dialog-$locale.png" -crop "${w}x${h}+${x}+${y}" +repage png:- |
    compare -metric AE - "$work/picture.ppm" null: 2>&1)" = 0 ]
  check "$locale: \"/c\" shows the package's picture in the dialog titled \"$name\"" $?
  [ "$(helper text "$name" ConfigForm)" = "$name" ] && [ "$(helper text "$name" Label1)" = "A sea of blue" ]
  check "$locale: the title is the saver's real name, and the package's texts are shown" $?
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1  # the dialog takes the keys
  sleep 0.5
  xdotool key Return
  ends_within "$pid" 20 && [ "${rc:-1}" = 0 ]
  check "$locale: Enter ends the dialog with exit code 0" $?
  wine reg query "$overrides" /v BgFullScreen >/dev/null 2>&1
  check "$locale: the overrides are written under \"$name\"" $?
  wine reg delete "$overrides" /f >/dev/null 2>&1
done
export LC_ALL=en_US.UTF-8

# 3. A run killed while its track plays leaves the track; the next run removes it,
# and only it.
. "$here/pulse-lib.sh"
pulse_start || exit 1
kill_temp="$work/kill-temp"
mkdir -p "$kill_temp"
echo keep >"$kill_temp/other-program.tmp"
kill_temp_win=$(win "$kill_temp")
sound_win=$(win "$work/sound.scr")
play "$kill_temp_win" "$sound_win"
check "the saver with a track shows its window" $?
for ((i = 0; i < 100; i++)); do ls "$kill_temp" | grep -q '^saver-.*\.wav$' && break; sleep 0.1; done
sleep 1
track=$(ls "$kill_temp" | grep '^saver-.*\.wav$')
pkill -KILL -f '^Z:.*sound\.scr /s$'  # the saver itself, not its launcher
ends_within "$pid" 15
sleep 1
[ -n "$track" ] && [ -f "$kill_temp/$track" ]
check "a run killed while the track $track plays leaves it behind" $?
play "$kill_temp_win" "$(win "$work/show.scr")"
check "the next run shows its window" $?
sleep 1
[ ! -e "$kill_temp/$track" ] && [ "$(cat "$kill_temp/other-program.tmp")" = keep ]
check "the next run removed the stale track and kept the other program's file" $?
end_by_key "after the kill"
[ "$(listing "$kill_temp")" = other-program.tmp ]
check "only the other program's file is left" $?

# 4. A temporary folder of 2 MB that the track of about 2.1 MB does not fit into,
# and a read-only one: the box says where and why, a key closes it, and
# nothing is left there.
full="$work/full"
readonly="$work/readonly"
mkdir -p "$full" "$readonly"
if mount -t tmpfs -o size=2m tmpfs "$full" && mounts+=("$full") &&
   mount -t tmpfs -o ro,size=1m tmpfs "$readonly" && mounts+=("$readonly"); then
  for case in "full $full" "read-only $readonly"; do
    read -r what folder_unix <<<"$case"
    folder_win=$(win "$folder_unix")
    play "$folder_win" "$sound_win" boxes
    check "$what: the saver shows its window" $?
    for ((i = 0; i < 150; i++)); do grep -q '^box: ' "$work/launcher.out" && break; sleep 0.1; done
    box=$(grep '^box: ' "$work/launcher.out" | head -n 1 | tr -d '\r')
    echo "  $box"
    case $what in
      full) expected="box: Cannot write to the temporary folder $folder_win: there is not enough space on the disk" ;;
      *) expected="box: Cannot create a file in the temporary folder $folder_win: access is denied" ;;
    esac
    [ "$box" = "$expected" ]
    check "$what: the box names the folder and the reason" $?
    sleep 0.5
    xdotool key Return
    sleep 1
    xdotool key space
    ends_within "$pid" 15
    check "$what: a key closes the box and the run ends (exit code ${rc:-none})" $?
    [ -z "$(listing "$folder_unix")" ]
    check "$what: nothing is left in the folder" $?
  done
else
  echo "skipped: the full and the read-only folder need tmpfs mounts, which this machine does not allow"
fi

[ "$failures" -eq 0 ]
