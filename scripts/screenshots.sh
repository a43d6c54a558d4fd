#!/usr/bin/env bash
# Renders Brivan's main screens under Wine into build/screenshots/*.png, for a
# person to look at: no Zalo found, the welcome, accounts in every status in both
# forms of the sidebar, the notices of the content pane, the account dialog, the
# account and settings menus, account pictures, a snoozed account and the snooze
# submenu, the quick switcher and the sidebar's focus ring. An argument renders
# only the scenes whose names contain it, for example: scripts/screenshots.sh menu
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh win
mkdir -p build/screenshots
out=$(cd build/screenshots && pwd)
cmake/wine-run.sh build/win/bin/screenshots.exe "$(winepath -w "$out" 2>/dev/null || echo "Z:$out")" "$@"
