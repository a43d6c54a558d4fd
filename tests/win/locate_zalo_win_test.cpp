/*
 * Checks how locate_zalo finds the program, using real uninstall entries in the registry that
 * point at dummy files in a temporary folder. Each test creates the files first, then the entries,
 * and compares the answer as UTF-8. The folder is declared before the entries, so the entries are
 * deleted before it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "zalo/locate_zalo_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// An uninstall entry written to the real registry, deleted again afterwards.
class UninstallEntry {
 public:
  UninstallEntry(HKEY root, const std::wstring& name) : root_(root), path_(std::wstring(kUninstall) + L"\\" + name) {
    RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key_.put(), nullptr);
  }
  ~UninstallEntry() {
    // Closes the key before its tree is deleted, so no handle of ours is open on it.
    key_.reset();
    RegDeleteTreeW(root_, path_.c_str());
  }
  void set(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ) {
    RegSetValueExW(key_.get(), name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }

 private:
  HKEY root_;
  std::wstring path_;
  unique_hkey key_;
};

fs::path touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "exe";
  return file;
}

std::optional<std::string> utf8(const fs::path& p) { return from_wide(p.wstring()); }

TEST(LocateZaloOnWindows, FindsZaloThroughAPerUserUninstallEntry) {
  TempDir dir;
  const fs::path exe = touch(dir.path() / L"Zalo PC" / L"Zalo.exe");
  touch(dir.path() / L"Zalo PC" / L"Uninstall.exe");
  UninstallEntry uninstaller(HKEY_CURRENT_USER, L"BrivanTestUninstaller");
  uninstaller.set(L"DisplayName", L"Zalo");
  // This entry carries the right name, but its icon is the uninstaller, which exists too; it must
  // not be taken for the program.
  uninstaller.set(L"DisplayIcon", L"\"" + (dir.path() / L"Zalo PC" / L"Uninstall.exe").wstring() + L"\",0");
  UninstallEntry zalo(HKEY_CURRENT_USER, L"BrivanTestZalo");
  zalo.set(L"DisplayName", L"ZALO PC");
  // The icon index ",0" has to be cut off to leave the path.
  zalo.set(L"DisplayIcon", exe.wstring() + L",0");
  EXPECT_EQ(locate_zalo(std::nullopt), utf8(exe));
}

TEST(LocateZaloOnWindows, ExpandsInstallLocationsAndSkipsOtherProducts) {
  TempDir dir;
  const fs::path exe = touch(dir.path() / L"Zalo" / L"Zalo.exe");
  SetEnvironmentVariableW(L"BRIVAN_TEST_DIR", dir.path().c_str());
  // Another product whose name only contains "Zalo", with a Zalo.exe of its own
  // and an entry listed before Zalo's.
  touch(dir.path() / L"Khac" / L"Zalo.exe");
  UninstallEntry other(HKEY_LOCAL_MACHINE, L"BrivanTestOther");
  other.set(L"DisplayName", L"Công cụ cho Zalo");
  other.set(L"InstallLocation", (dir.path() / L"Khac").wstring());
  UninstallEntry zalo(HKEY_LOCAL_MACHINE, L"BrivanTestZalo");
  zalo.set(L"DisplayName", L"Zalo");
  // Needs both steps: the quotes removed and the variable replaced by the folder set above.
  zalo.set(L"InstallLocation", L"\"%BRIVAN_TEST_DIR%\\Zalo\"", REG_EXPAND_SZ);
  EXPECT_EQ(locate_zalo(std::nullopt), utf8(exe));
}

TEST(LocateZaloOnWindows, ConfiguredFileFirstAndMissingOnesIgnored) {
  TempDir dir;
  // Named app.exe in a folder with accented letters: a configured file need not be called
  // Zalo.exe.
  const fs::path chosen = touch(dir.path() / L"tải về" / L"app.exe");
  EXPECT_EQ(locate_zalo(utf8(chosen)), utf8(chosen));
  // With no entry written here, an unusable choice must give no result, which assumes no Zalo is
  // installed on the machine.
  EXPECT_EQ(locate_zalo(utf8(dir.path())), std::nullopt);  // a folder is no file
  EXPECT_EQ(locate_zalo(utf8(dir.path() / L"gone.exe")), std::nullopt);
}

}  // namespace
}  // namespace brivan
