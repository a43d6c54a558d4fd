#!/usr/bin/env bash
# The Windows packages, tried as a user would under Wine in a prefix of their own:
# the MSI installs for the current user, the installed program starts, an upgrade
# leaves one copy of the newer version, an older package is refused over a newer
# one, and removal takes the program, its shortcut and its start-up entry while the
# user's data stays byte for byte. The zip holds exactly its two files.
# Needs the win tree built (scripts/build.sh win); scripts/test.sh runs it last.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
source scripts/wine-env.sh
ensure_display || exit 1
# A display started here ends with the script.
trap stop_display EXIT

status=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; status=1; }
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

scripts/package.sh >/dev/null || { echo "FAIL: scripts/package.sh"; exit 1; }
version=$(sed -n 's/^project(Brivan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
new_msi=build/dist/Brivan-$version-x64.msi
zip=build/dist/Brivan-$version-x64-portable.zip
work=build/package-test
rm -rf "$work"
mkdir -p "$work"
old_msi=$work/Brivan-0.0.1-x64.msi
# The older package's program differs in its bytes (a trailer after the image,
# which Windows does not load), so an upgrade that kept the old file shows.
old_exe=$work/old/Brivan.exe
mkdir -p "$work/old"
cp build/win/bin/Brivan.exe "$old_exe" && printf 'Brivan 0.0.1 package test' >>"$old_exe"
packaging/build_msi.sh 0.0.1 "$old_exe" build/win/res/brivan.ico "$old_msi" || exit 1

# The zip: exactly the program and the notes, the program unchanged.
check "the zip holds Brivan.exe and \"Đọc tôi.txt\" and nothing else" python3 - "$zip" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
sys.exit(0 if sorted(z.namelist()) == ["Brivan.exe", "Đọc tôi.txt"] and
         z.read("Brivan.exe") == open("build/win/bin/Brivan.exe", "rb").read() else 1)
PY
check "the package names its icon for \"Apps & features\"" \
  bash -c "msiinfo export '$new_msi' Property | grep -q '^ARPPRODUCTICON	brivan.ico' &&
           msiinfo export '$new_msi' Icon | grep -q '^brivan.ico'"

prefix=$root/build/wine/package-prefix
WINEPREFIX=$prefix wineserver -k 2>/dev/null
rm -rf "$prefix" "$prefix.lock"
ensure_prefix "$prefix"
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; stop_display' EXIT

win() { wine "$@" 2>/dev/null | tr -d '\r'; }
msiexec() { wine msiexec "$@" /qn >/dev/null 2>&1; }
local_app_data=$(win cmd /c 'echo %LOCALAPPDATA%')
local_unix=$(winepath -u "$local_app_data" 2>/dev/null)
install_dir="$local_app_data\\Programs\\Brivan"
program=$(winepath -u "$install_dir\\Brivan.exe" 2>/dev/null)
shortcut=$(winepath -u "$(win cmd /c 'echo %APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs\\Brivan.lnk" 2>/dev/null)
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# The versions of every "Apps & features" entry named Brivan, one a line. Wine 8
# files a per-user product's entry under HKLM, Windows under HKCU: both count.
installed_versions() {
  for hive in HKCU HKLM; do win reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s; done |
    awk '/^HKEY_/ { name = "" } $1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" && name == "Brivan" { print $3 }'
}

msiexec /i "$(winepath -w "$old_msi")"
check "the older package installs" test "$(installed_versions)" = "0.0.1"
check "the older package's program is installed" cmp -s "$program" "$old_exe"
# "Khởi động cùng Windows" was turned on in the older version: an upgrade keeps
# it. An upgrade removes the older product with UPGRADINGPRODUCTCODE set, which
# Wine 8's RemoveExistingProducts leaves out (it drops the entry), so the older
# product's removal is run here as Windows Installer runs it, then put back.
win reg add "$run_key" /v Brivan /t REG_SZ /d "\"$install_dir\\Brivan.exe\" --tray" /f >/dev/null
msiexec /x "$(winepath -w "$old_msi")" 'UPGRADINGPRODUCTCODE={00000000-0000-0000-0000-000000000001}'
check "the older product's removal within an upgrade keeps the start-up entry" \
  bash -c "wine reg query '$run_key' /v Brivan >/dev/null 2>&1"
msiexec /i "$(winepath -w "$old_msi")"
msiexec /i "$(winepath -w "$new_msi")"
check "installing the newer package leaves one installed copy, of the newer version" \
  test "$(installed_versions)" = "$version"
check "the upgrade replaced the program under %LOCALAPPDATA%\\Programs\\Brivan" cmp -s "$program" build/win/bin/Brivan.exe
check "the Start-menu shortcut \"Brivan\" exists" test -f "$shortcut"
check "the entry names the publisher" bash -c "for h in HKCU HKLM; do wine reg query \"\$h\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\" /s 2>/dev/null; done | tr -d '\r' | grep -q 'Publisher    REG_SZ    Mirtel Software'"
check "the install folder is kept under HKCU" bash -c "wine reg query 'HKCU\\Software\\Mirtel Software\\Brivan' /v InstallDir 2>/dev/null | grep -qi 'Programs.Brivan'"

wine "$(winepath -w "$program")" >/dev/null 2>&1 &
check "the installed Brivan.exe shows its main window" wine build/win/bin/wait_window.exe BrivanMain 30
WINEPREFIX=$prefix wineserver -k 2>/dev/null
WINEPREFIX=$prefix wineserver -w

# What the user has: settings and an account's login data, and a start-up entry
# that names the installed copy.
data=$local_unix/Brivan
mkdir -p "$data/profiles/acc1/AppData/Roaming/ZaloData"
printf '{\n  "accounts": [\n    {\n      "id": "acc1",\n      "name": "Bán hàng"\n    }\n  ]\n}' >"$data/config.json"
head -c 4096 /dev/urandom >"$data/profiles/acc1/AppData/Roaming/ZaloData/login.db"
before=$(cd "$data" && find . -type f -exec sha256sum {} + | sort)
win reg add "$run_key" /v Brivan /t REG_SZ /d "\"$install_dir\\Brivan.exe\" --tray" /f >/dev/null
check "the start-up entry is there before removal" bash -c "wine reg query '$run_key' /v Brivan >/dev/null 2>&1"

msiexec /x "$(winepath -w "$new_msi")"
check "removal leaves no installed copy" test -z "$(installed_versions)"
check "removal deletes the program" test ! -e "$program"
check "removal deletes the shortcut" test ! -e "$shortcut"
check "removal drops the start-up entry that named the program" \
  bash -c "! wine reg query '$run_key' /v Brivan >/dev/null 2>&1"
check "removal leaves the user's data byte for byte" \
  test "$(cd "$data" && find . -type f -exec sha256sum {} + | sort)" = "$before"

# An older package over a newer one is refused. (After an upgrade Wine 8 loses the
# newer product's upgrade-code record, so the newer one is installed directly here.)
msiexec /i "$(winepath -w "$new_msi")"
wine msiexec /i "$(winepath -w "$old_msi")" /qn >/dev/null 2>&1
code=$?  # Windows Installer's 1603 arrives as 67, its low byte
check "an older package over a newer one is refused (exit code $code)" test "$code" -ne 0
check "the newer version stays installed" test "$(installed_versions)" = "$version"
# The start-up entry names the portable copy from the zip: removing the
# installed one leaves it to that copy.
portable='C:\Tools\Brivan\Brivan.exe'
win reg add "$run_key" /v Brivan /t REG_SZ /d "\"$portable\" --tray" /f >/dev/null
msiexec /x "$(winepath -w "$new_msi")"
check "removal keeps a start-up entry that names another copy" \
  bash -c "wine reg query '$run_key' /v Brivan 2>/dev/null | tr -d '\r' | grep -qF '$portable'"

exit $status
