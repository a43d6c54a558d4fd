/*
 * Registers a DLL from the tests' binary folder as a COM in-process server on construction and
 * deletes its class key on destruction.
 */
#include "harness/window_automation_win.h"

#include <windows.h>

#include <string>

#include "harness/harness_win.h"

namespace brivan::test {
namespace {

// Machine-wide: Wine's COM looks classes up there, not in the user's hive.
constexpr const wchar_t* kClassKey = L"Software\\Classes\\CLSID\\{FF48DBA4-60EF-4201-AA87-54103EEF594E}";

void set_value(HKEY key, const wchar_t* name, const std::wstring& value) {
  // The size is in bytes and counts the terminating null: "Both" takes (4 + 1) * 2 = 10.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

WindowAutomation::WindowAutomation() {
  HKEY key = nullptr;
  const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, server.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // A null name sets the key's default value, where COM looks for the server's path.
  set_value(key, nullptr, (bin_dir() / L"window_automation.dll").wstring());
  set_value(key, L"ThreadingModel", L"Both");
  RegCloseKey(key);
}

// The tree delete takes the InprocServer32 subkey along.
WindowAutomation::~WindowAutomation() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey); }

}  // namespace brivan::test
