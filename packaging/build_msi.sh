#!/usr/bin/env bash
# Builds the Windows Installer package from packaging/brivan.wxs with wixl.
#   packaging/build_msi.sh VERSION BRIVAN_EXE ICON OUTPUT_MSI
# scripts/package.sh calls it with the project's version; the package tests also
# build an older version from the same source, to install one over the other.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$1 exe=$2 icon=$3 out=$4
home_url=$(sed -n 's/^ *HOMEPAGE_URL "\([^"]*\)".*/\1/p' "$root/CMakeLists.txt")
mkdir -p "$(dirname "$out")"
wixl -a x64 -D Version="$version" -D Exe="$exe" -D Icon="$icon" -D HomeUrl="$home_url" \
  -o "$out" "$root/packaging/brivan.wxs"
