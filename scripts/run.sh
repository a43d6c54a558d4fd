#!/usr/bin/env bash
# Installs what is missing, builds Brivan.exe and runs it under Wine in a prefix of
# its own, with the stand-in messenger installed where Zalo PC is looked for.
# With a display Brivan runs until you close it; without one it runs for a few
# seconds on a private Xvfb. Either way a screenshot is left in build/screenshots.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/setup.sh
scripts/build.sh win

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

mkdir -p build/screenshots
shot="$root/build/screenshots/brivan.png"
if [ -n "$display_was_set" ]; then
  (sleep 5 && import -window root "$shot" && echo "Screenshot: $shot") &
  wine build/win/bin/Brivan.exe
else
  wine build/win/bin/Brivan.exe &
  sleep 5
  import -window root "$shot"
  wineserver -k
  stop_display
  echo "Screenshot: $shot"
fi
