// The Windows start-up entry, written to and deleted from the test prefix's
// registry.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/settings_menu_win.h"

namespace brivan {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::wstring> run_value() {
  wchar_t data[2048];
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Brivan", RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  return std::wstring(data);
}

TEST(StartupEntry, WrittenWithTheQuotedProgramPathAndDeletedAgain) {
  delete_startup_entry();
  EXPECT_FALSE(startup_entry_present());

  write_startup_entry();
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_EQ(run_value(), L"\"" + std::wstring(self) + L"\" --tray");
  EXPECT_TRUE(startup_entry_present());

  delete_startup_entry();
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_FALSE(startup_entry_present());
}

// What the installer asks of the program on removal: its own entry goes, in any
// letter case; another program's or another copy's stays.
TEST(StartupEntry, ForgettingDropsOnlyThisProgramsOwnEntry) {
  const auto set = [](const std::wstring& v) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Brivan", REG_SZ, v.c_str(),
                    static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
  };
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring own = L"\"" + std::wstring(self) + L"\" --tray";
  const std::wstring others[] = {L"\"C:\\Khác\\Brivan.exe\" --tray", L"\"" + std::wstring(self) + L"\"", L""};
  for (const std::wstring& other : others) {
    set(other);
    forget_own_startup_entry();
    EXPECT_EQ(run_value(), other);
  }
  std::wstring upper = own;
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  for (const std::wstring& value : {own, upper}) {
    set(value);
    forget_own_startup_entry();
    EXPECT_EQ(run_value(), std::nullopt);
  }
  forget_own_startup_entry();  // nothing to forget
  EXPECT_EQ(run_value(), std::nullopt);
}

}  // namespace
}  // namespace brivan
