# Sourced by the Wine harness and the end-to-end tests: a private Wine prefix per
# build folder and one private Xvfb display that all the Windows tests of a run share
# (Wine's desktop process keeps the display it started with).
#   SAVER_WINE_DIR       the Windows build folder (holds wineprefix/ and the session files)
#   SAVER_WINE_MONITORS  "WxH,WxH...": instead, a session of its own with these monitors
#                        side by side, the first one primary, tops aligned, 24 bits; it
#                        has its own prefix and Xvfb, and SAVER_XVFB_SIZE is set to hold
#                        them all

: "${SAVER_WINE_DIR:?SAVER_WINE_DIR must name the Windows build folder}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${SAVER_WINE_MONITORS:-}" ]; then
  _tag=-monitors
  _w=0 _h=0
  for _m in ${SAVER_WINE_MONITORS//,/ }; do
    _w=$((_w + ${_m%x*}))
    [ "${_m#*x}" -gt "$_h" ] && _h=${_m#*x}
  done
  SAVER_XVFB_SIZE="${_w}x${_h}x24"
  unset _w _h _m
else
  _tag=
  SAVER_XVFB_SIZE="${SAVER_XVFB_SIZE:-1024x768x24}"
fi
export WINEPREFIX="$SAVER_WINE_DIR/wineprefix$_tag"
_session="$SAVER_WINE_DIR/wine-session$_tag"

# Makes the prefix once; a lock keeps parallel callers from racing on it.
wine_prefix_init() {
  mkdir -p "$SAVER_WINE_DIR"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.saver-ready" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      # Wine sees the server's RandR monitors only through Xinerama.
      if [ -n "$_tag" ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
      fi
      wineserver -w
      touch "$WINEPREFIX/.saver-ready"
    fi
    # Wine's own fonts (MS Sans Serif, Tahoma) where a dialog looks for them; Wine
    # only finds them in the prefix's font folder.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ -f /usr/share/wine/fonts/sserife.fon ] && [ ! -f "$fonts/sserife.fon" ]; then
      mkdir -p "$fonts" && cp /usr/share/wine/fonts/* "$fonts/"
    fi
  ) 9>"$SAVER_WINE_DIR/wineprefix$_tag.lock"
}

# Sets the monitors of SAVER_WINE_MONITORS on the display $1, at 96 DPI.
_wine_set_monitors() {
  local m x=0 i=0 w h output=screen
  for m in ${SAVER_WINE_MONITORS//,/ }; do
    w=${m%x*} h=${m#*x}
    DISPLAY=$1 xrandr --setmonitor "M$i" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+0" "$output" >/dev/null || return 1
    x=$((x + w)) i=$((i + 1)) output=none
  done
}

# Exports DISPLAY of the session's Xvfb, starting one on a free display if none runs.
wine_session_start() {
  wine_prefix_init || return 1
  (
    flock 9
    if [ -f "$_session" ] && kill -0 "$(sed -n 2p "$_session")" 2>/dev/null; then exit 0; fi
    local fifo n pid
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # With monitors the server must not reset when xrandr, its only client, leaves.
    # shellcheck disable=SC2086  # no option at all is no argument
    setsid Xvfb -displayfd 3 -nolisten tcp ${_tag:+-noreset} -screen 0 "$SAVER_XVFB_SIZE" 3>"$fifo" 9>&- </dev/null \
      >/dev/null 2>&1 &
    pid=$!
    if ! read -r -t 20 n <"$fifo"; then rm -f "$fifo"; echo "Xvfb did not start" >&2; exit 1; fi
    rm -f "$fifo"
    if [ -n "$_tag" ] && ! _wine_set_monitors ":$n"; then
      kill "$pid"; echo "the monitors $SAVER_WINE_MONITORS could not be set" >&2; exit 1
    fi
    printf ':%s\n%s\n' "$n" "$pid" >"$_session"
  ) 9>"$SAVER_WINE_DIR/wine-session$_tag.lock" || return 1
  DISPLAY=$(sed -n 1p "$_session")
  export DISPLAY
}

# Ends the session's Wine processes and its Xvfb.
wine_session_stop() {
  wineserver -k 2>/dev/null
  if [ -f "$_session" ]; then
    kill "$(sed -n 2p "$_session")" 2>/dev/null
    rm -f "$_session"
  fi
}
