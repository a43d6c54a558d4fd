#!/usr/bin/env bash
# Configures and builds the given trees (default: all three) under build/:
#   native  portable code and its unit tests (g++)
#   asan    the same unit tests with AddressSanitizer and UndefinedBehaviorSanitizer
#   win     Brivan.exe, the stand-in messenger and the Windows-side tests (MinGW-w64)
# After "--", only the named targets are built, e.g. `build.sh win -- Brivan standin`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

trees=()
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do trees+=("$1"); shift; done
[ $# -gt 0 ] && shift && targets=("$@")
[ ${#trees[@]} -eq 0 ] && trees=(native asan win)
for tree in "${trees[@]}"; do
  case "$tree" in
    native) args=(-DCMAKE_BUILD_TYPE=Debug) ;;
    asan) args=(-DCMAKE_BUILD_TYPE=Debug -DBRIVAN_SANITIZE=ON) ;;
    win) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
    *) echo "unknown tree: $tree" >&2; exit 2 ;;
  esac
  if [ ! -f "build/$tree/build.ninja" ]; then
    cmake -S . -B "build/$tree" -G Ninja "${args[@]}" >/dev/null
  fi
  cmake --build "build/$tree" ${targets[@]:+--target "${targets[@]}"}
done
