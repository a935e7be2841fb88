# Sourced by the Wine harness and the end-to-end tests: a private Wine prefix per
# build folder and one private Xvfb display that all the Windows tests of a run share
# (Wine's desktop process keeps the display it started with).
#   SAVER_WINE_DIR   the Windows build folder (holds wineprefix/ and the session files)

: "${SAVER_WINE_DIR:?SAVER_WINE_DIR must name the Windows build folder}"
export WINEARCH=win32
export WINEPREFIX="$SAVER_WINE_DIR/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
SAVER_XVFB_SIZE="${SAVER_XVFB_SIZE:-1024x768x24}"
_session="$SAVER_WINE_DIR/wine-session"

# Makes the prefix once; a lock keeps parallel callers from racing on it.
wine_prefix_init() {
  mkdir -p "$SAVER_WINE_DIR"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.saver-ready" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.saver-ready"
    fi
    # Wine's own fonts (MS Sans Serif, Tahoma) where a dialog looks for them; Wine
    # only finds them in the prefix's font folder.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ -f /usr/share/wine/fonts/sserife.fon ] && [ ! -f "$fonts/sserife.fon" ]; then
      mkdir -p "$fonts" && cp /usr/share/wine/fonts/* "$fonts/"
    fi
  ) 9>"$SAVER_WINE_DIR/wineprefix.lock"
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
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 "$SAVER_XVFB_SIZE" 3>"$fifo" 9>&- </dev/null >/dev/null 2>&1 &
    pid=$!
    if ! read -r -t 20 n <"$fifo"; then rm -f "$fifo"; echo "Xvfb did not start" >&2; exit 1; fi
    rm -f "$fifo"
    printf ':%s\n%s\n' "$n" "$pid" >"$_session"
  ) 9>"$SAVER_WINE_DIR/wine-session.lock" || return 1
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
