#!/usr/bin/env bash
# Renders Brivan's main screens under Wine into build/screenshots/*.png, for a
# person to look at: no Zalo found, the welcome, accounts in every status in both
# forms of the sidebar, the notices of the content pane, the account dialog, the
# account and settings menus, account pictures, a snoozed account and the snooze
# submenu, the quick switcher, the sidebar's focus ring, a move of the accounts'
# folders under way, the footer's low-space warning and the main window in high
# contrast. An argument renders
# only the scenes whose names contain it, for example: scripts/screenshots.sh menu
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh win
mkdir -p build/screenshots
out=$(cd build/screenshots && pwd)
# The low-space footer needs a drive with little free space: a 1.5 GB tmpfs,
# mounted when this runs as root (elsewhere that scene shows no warning).
small=/tmp/brivan-small-drive
export BRIVAN_SMALL_DRIVE=
if [ "$(id -u)" = 0 ] && mkdir -p "$small" && mount -t tmpfs -o size=1536m brivan-small "$small" 2>/dev/null; then
  trap 'umount "$small"' EXIT
  BRIVAN_SMALL_DRIVE=$(winepath -w "$small" 2>/dev/null || echo "Z:$small")
fi
cmake/wine-run.sh build/win/bin/screenshots.exe "$(winepath -w "$out" 2>/dev/null || echo "Z:$out")" "$@"
