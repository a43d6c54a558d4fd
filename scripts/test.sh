#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests of the
# portable code under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows-side and end-to-end tests under Wine on a private Xvfb display, and the
# installer packages in a prefix of their own. The plain native tree compiles the
# same unit tests without the sanitizers; it is for working on them (a faster
# build), not a second run here.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/setup.sh || exit 1
scripts/build.sh asan win || exit 1

source scripts/wine-env.sh
# Always a private 1920 × 1080 display: the end-to-end tests place windows on it,
# and none of them should pop up on a desktop someone is using.
unset DISPLAY
ensure_display || exit 1
ensure_prefix "$root/build/wine/prefix"
trap 'wineserver -k 2>/dev/null; stop_display' EXIT

status=0
for tree in asan win; do
  echo "== $tree tests"
  (cd "build/$tree" && ctest --output-on-failure -j2) || status=1
done
echo "== package tests"
tests/package/package_test.sh || status=1
exit $status
