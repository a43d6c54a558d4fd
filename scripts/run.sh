#!/usr/bin/env bash
# Installs what is missing, builds Brivan.exe and runs it under Wine in a prefix of
# its own, with the stand-in messenger installed where Zalo PC is looked for.
# With a display Brivan runs until you close it; without one it runs for a few
# seconds on a private Xvfb. The first run adds two example accounts. Either way a screenshot is left in build/screenshots.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/setup.sh
# Only what running needs: the tests and benchmarks are built by scripts/test.sh.
scripts/build.sh win -- Brivan standin

source scripts/wine-env.sh
# The display comes first: Wine's desktop binds to the display of the first
# program that starts it.
display_was_set=${DISPLAY:+yes}
ensure_display
ensure_prefix "$root/build/wine/run-prefix"
local_app_data=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
zalo_dir="$(winepath -u "$local_app_data" 2>/dev/null)/Programs/Zalo"
mkdir -p "$zalo_dir"
cp build/win/bin/standin/Zalo.exe "$zalo_dir/Zalo.exe"

# Two example accounts on the first run, so there is something to look at. Wine
# does not draw a window that another process made a child of ours, so the
# example uses the attached mode, which keeps Zalo's window top-level.
data_dir="$(winepath -u "$local_app_data" 2>/dev/null)/Brivan"
if [ ! -f "$data_dir/config.json" ]; then
  mkdir -p "$data_dir"
  cat > "$data_dir/config.json" <<'JSON'
{
  "accounts": [
    {"id": "cuahang", "name": "Cửa hàng Hoa Mai", "color": 2},
    {"id": "canhan", "name": "Cá nhân", "color": 5}
  ],
  "embed": false
}
JSON
fi

mkdir -p build/screenshots
shot="$root/build/screenshots/brivan.png"
if [ -n "$display_was_set" ]; then
  (sleep 6 && import -window root "$shot" && echo "Screenshot: $shot") &
  wine build/win/bin/Brivan.exe
else
  wine build/win/bin/Brivan.exe &
  sleep 6
  import -window root "$shot"
  wineserver -k
  stop_display
  echo "Screenshot: $shot"
fi
