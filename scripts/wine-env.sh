# Sourced by the scripts that run Windows programs under Wine. It keeps one Wine
# prefix per purpose inside the build tree and starts a private Xvfb when there
# is no display. Everything here is idempotent and safe to call from parallel
# test processes.

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: their installers would pop up dialogs and slow the first start.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

# ensure_prefix DIR: make the prefix once, with "Segoe UI" (which Wine lacks)
# mapped to a font that has the Vietnamese glyphs, and with Wine drawing window
# frames itself, since Xvfb has no window manager to draw them. Only the
# template beside it (booted) is ever booted: every other prefix is a copy of
# it, which takes a second where booting takes many.
ensure_prefix() {
  local prefix=$1
  local template
  template=$(dirname "$prefix")/booted
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.brivan-ready-2" ]; then
      if [ "$prefix" != "$template" ]; then
        ensure_prefix "$template"
        rm -rf "$prefix"
        cp -a "$template" "$prefix"
      else
        WINEPREFIX=$prefix wineboot --init >/dev/null 2>&1
        WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
          /v 'Segoe UI' /t REG_SZ /d 'DejaVu Sans' /f >/dev/null 2>&1
        WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\X11 Driver' \
          /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        WINEPREFIX=$prefix wineserver -w
        touch "$prefix/.brivan-ready-2"
      fi
    fi
  ) 9>"$prefix.lock"
  export WINEPREFIX=$prefix
}

# ensure_display: when DISPLAY is unset or empty, start Xvfb on a display number
# it finds free itself (so runs side by side never share one) and export
# DISPLAY; the caller stops it with stop_display.
BRIVAN_XVFB_PID=
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  BRIVAN_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$number" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$number")"
      rm -f "$number"
      return 0
    fi
    kill -0 "$BRIVAN_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number"
  echo "could not start Xvfb" >&2
  return 1
}

stop_display() {
  if [ -n "$BRIVAN_XVFB_PID" ]; then
    kill "$BRIVAN_XVFB_PID" 2>/dev/null
    wait "$BRIVAN_XVFB_PID" 2>/dev/null
    BRIVAN_XVFB_PID=
    unset DISPLAY
  fi
}
