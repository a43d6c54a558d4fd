#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's test prefix, starting a
# private Xvfb when there is no display. ctest and build-time generators use it
# as the cross-compiling emulator.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/wine-env.sh"
ensure_display || exit 1
ensure_prefix "${BRIVAN_WINE_PREFIX:-$here/../build/wine/prefix}"
wine "$@"
rc=$?
# A display we started ourselves must outlive every Wine process that uses it.
if [ -n "$BRIVAN_XVFB_PID" ]; then wineserver -w; fi
stop_display
exit $rc
