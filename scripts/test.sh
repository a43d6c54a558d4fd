#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests of the
# portable code under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows-side and end-to-end tests under Wine (each run in a prefix and on a
# private Xvfb display of its own), and the installer packages in a prefix of
# their own. The runs go side by side, most of their time being Brivan's and
# Wine's timers; the benchmarks and the screenshot tool are built beside them
# (at a lower priority), so that they cannot rot. Each step says how long it
# took. The plain native tree compiles the same unit tests without the
# sanitizers; it is for working on them (a faster build), not a second run here.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

started=$SECONDS
step_started=$SECONDS
step() {
  echo "== $1 ($((SECONDS - step_started)) s)"
  step_started=$SECONDS
}

scripts/setup.sh || exit 1
step "packages"
scripts/build.sh asan || exit 1
scripts/build.sh win -- Brivan standin win_tests e2e_tests window_automation minimal_window record_open \
  wait_window || exit 1
step "builds for the tests"

source scripts/wine-env.sh
# The prefix every other is copied from, booted once before the runs begin.
ensure_prefix "$root/build/wine/booted"
step "Wine prefix"

logs=$root/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
# run NAME COMMAND…: runs the command in the background, its output and its
# time in build/test-logs/NAME.txt.
run() {
  local name=$1
  shift
  (
    begun=$SECONDS
    "$@" >"$logs/$name.txt" 2>&1
    rc=$?
    echo "($((SECONDS - begun)) s)" >>"$logs/$name.txt"
    exit $rc
  ) &
}
run unit bash -c "cd build/asan && ctest --output-on-failure -j2"
unit=$!
run windows bash -c "cd build/win && ctest --output-on-failure -j3"
windows=$!
run packages env -u DISPLAY tests/package/package_test.sh
packages=$!
run tools nice -n 19 cmake --build build/win
tools=$!

status=0
report() {
  local name=$1 pid=$2
  if wait "$pid"; then echo "-- $name: passed"; else echo "-- $name: FAILED"; status=1; fi
  cat "$logs/$3.txt"
}
report "unit tests" $unit unit
report "Windows-side and end-to-end tests" $windows windows
report "package tests" $packages packages
report "benchmarks and screenshot tool built" $tools tools
step "tests"
echo "== all: $((SECONDS - started)) s"
exit $status
