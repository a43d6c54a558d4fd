#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests of the
# portable code under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows-side and end-to-end tests under Wine (each run in a prefix and on a
# private Xvfb display of its own), and the installer packages in a prefix of
# their own. The end-to-end tests' time is mostly Brivan's and Wine's timers:
# two of their shards start as soon as Brivan.exe and the test program are
# built, beside the other builds (at the lowest priority); the shard whose
# suites time clicks or wait for the foreground starts once nothing but the
# benchmarks and the screenshot tool is left to build (built too, so that they
# cannot rot); the typing suite runs alone, last. Each part says how long it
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
# The end-to-end suites that a loaded machine cannot hold up start at once, in
# two shards, beside the builds of the rest, which run at the lowest priority.
run e2e_2 bash -c "cd build/win && ctest --output-on-failure -j2 -R 'e2e_tests_[24]'"
e2e_2=$!
nice -n 19 bash -c "scripts/build.sh asan && scripts/build.sh win -- win_tests wait_window" >"$logs/builds.txt" 2>&1
built=$?
step "the other builds, beside the end-to-end tests"
# Nothing is built any more but the benchmarks and the screenshot tool: the
# suites that time clicks or wait for the foreground start now.
run e2e_1 bash -c "cd build/win && ctest --output-on-failure -R e2e_tests_1"
e2e_1=$!
run unit bash -c "[ $built -eq 0 ] && cd build/asan && ctest --output-on-failure -j2"
unit=$!
run windows bash -c "[ $built -eq 0 ] && (cd build/win && ctest --output-on-failure -R win_tests) &&
  env -u DISPLAY tests/package/package_test.sh"
windows=$!
run tools nice -n 19 cmake --build build/win
tools=$!

status=0
report() {
  if wait "$2"; then echo "-- $1: passed"; else echo "-- $1: FAILED"; status=1; fi
  cat "$logs/$3.txt"
}
[ $built -eq 0 ] || cat "$logs/builds.txt"
report "end-to-end tests, second and fourth shards" $e2e_2 e2e_2
report "end-to-end tests, first shard" $e2e_1 e2e_1
report "unit tests" $unit unit
report "Windows-side and package tests" $windows windows
report "benchmarks and screenshot tool built" $tools tools
step "tests side by side"
# Alone: with other runs beside it, the typing suite missed keys.
run e2e_3 bash -c "cd build/win && ctest --output-on-failure -R e2e_tests_3"
report "end-to-end tests, typing" $! e2e_3
step "typing tests"
echo "== all: $((SECONDS - started)) s"
[ $built -eq 0 ] || status=1
exit $status
