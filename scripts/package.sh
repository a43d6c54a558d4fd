#!/usr/bin/env bash
# Builds the release Brivan.exe and writes the Windows packages to build/dist/:
#   Brivan-<version>-x64.msi           installs for the current user (wixl)
#   Brivan-<version>-x64-portable.zip  Brivan.exe and "Đọc tôi.txt"
# The version is the project's, from CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh win

version=$(sed -n 's/^project(Brivan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=build/dist
mkdir -p "$dist"
msi="$dist/Brivan-$version-x64.msi"
zip="$dist/Brivan-$version-x64-portable.zip"
packaging/build_msi.sh "$version" build/win/bin/Brivan.exe build/win/res/brivan.ico "$msi"

# The notes get CRLF line ends and a byte-order mark, so that every Notepad reads
# them as UTF-8; the zip marks its names as UTF-8 for Explorer.
python3 - "$zip" build/win/bin/Brivan.exe packaging/doc-toi.txt <<'PY'
import sys, zipfile
out, exe, notes = sys.argv[1:]
text = open(notes, encoding="utf-8").read().replace("\n", "\r\n")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.write(exe, "Brivan.exe")
    z.writestr("Đọc tôi.txt", "\ufeff" + text)
PY
echo "$msi"
echo "$zip"
