#!/usr/bin/env bash
# Installs the Debian packages that building and testing Brivan need, and only
# those that are missing. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ make              # native build
  googletest                              # GoogleTest sources, built by both toolchains
  nlohmann-json3-dev                      # JSON reader and writer (header-only)
  g++-mingw-w64-x86-64-posix              # Windows cross compiler, posix threads
  gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64               # windres
  mingw-w64-tools                         # widl
  wine wine64 libwine-dev                 # running and testing Brivan.exe
  xvfb xauth                              # a private display for Wine
  fonts-dejavu-core                       # Vietnamese glyphs for "Segoe UI" under Wine
  imagemagick                             # screenshots (import)
  python3                                 # the include-floor check
  unicode-data                            # the Unicode conformance tests
  wixl msitools                           # the Windows Installer package, and reading it back
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
