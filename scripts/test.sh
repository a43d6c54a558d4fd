#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests of the
# portable code under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows-side and end-to-end tests under Wine (each run in a prefix and on a
# private Xvfb display of its own), and the installer packages in a prefix of
# their own. The end-to-end tests start as soon as Brivan.exe and they are
# built: their time is mostly Brivan's and Wine's timers, so the rest is built
# and run beside them, at the lowest priority so that the tests that time
# clicks keep the processor. The benchmarks and the screenshot tool are built
# too, so that they cannot rot. Each part says how long it took. The plain
# native tree compiles the same unit tests without the sanitizers; it is for
# working on them (a faster build), not a second run here.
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
scripts/build.sh win -- Brivan standin e2e_tests window_automation minimal_window record_open || exit 1
step "builds for the end-to-end tests"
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
    echo "($name: $((SECONDS - begun)) s)" >>"$logs/$name.txt"
    exit $rc
  ) &
}
run e2e bash -c "cd build/win && ctest --output-on-failure -j2 -R e2e_tests"
e2e=$!
run unit nice -n 19 bash -c "scripts/build.sh asan && cd build/asan && ctest --output-on-failure -j2"
unit=$!
run windows nice -n 19 bash -c "scripts/build.sh win -- win_tests wait_window &&
  (cd build/win && ctest --output-on-failure -R win_tests) &&
  env -u DISPLAY tests/package/package_test.sh"
windows=$!
# Last, whatever is left of the tree: the benchmarks and the screenshot tool.
run tools nice -n 19 bash -c "while kill -0 $windows 2>/dev/null; do sleep 2; done; cmake --build build/win"
tools=$!

status=0
report() {
  if wait "$2"; then echo "-- $1: passed"; else echo "-- $1: FAILED"; status=1; fi
  cat "$logs/$3.txt"
}
report "end-to-end tests" $e2e e2e
report "unit tests" $unit unit
report "Windows-side and package tests" $windows windows
report "benchmarks and screenshot tool built" $tools tools
step "tests"
echo "== all: $((SECONDS - started)) s"
exit $status
