/*
 * Answers the search's questions from the running Windows: its environment, file attributes and
 * registry. The one-argument locate_zalo makes a WindowsSearchHost for a single call and hands it
 * to the two-argument search, which decides what to ask and when. The host keeps no state, so each
 * registry method maps the root through uninstall_key and reads afresh. A failed read comes back
 * as nothing, false or a shorter list, and the search goes on to its next guess.
 */
#include "zalo/locate_zalo_win.h"

#include <windows.h>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "zalo/locate_zalo.h"

namespace brivan {
namespace {

struct UninstallKey {
  HKEY root;
  const wchar_t* path;
};

UninstallKey uninstall_key(UninstallRoot root) {
  switch (root) {
    case UninstallRoot::CurrentUser:
      return {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};
    case UninstallRoot::LocalMachine:
      return {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};
    case UninstallRoot::LocalMachineWow6432: break;
  }
  // LocalMachineWow6432 breaks out of the switch to here, so the function returns a key on every
  // path.
  return {HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};
}

class WindowsSearchHost : public ZaloSearchHost {
 public:
  std::optional<std::string> env(const char* name) const override {
    const auto value = environment_variable(to_wide(name).c_str());
    return value ? std::optional(from_wide(*value)) : std::nullopt;
  }

  bool is_file(const std::string& path) const override {
    const DWORD a = GetFileAttributesW(to_wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::vector<std::string> uninstall_entries(UninstallRoot root) const override {
    const UninstallKey key = uninstall_key(root);
    std::vector<std::string> names;
    unique_hkey opened;
    if (RegOpenKeyExW(key.root, key.path, 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      // Set again on each pass, because the call takes the room in characters here and overwrites
      // it with the name's length, without the NUL. Key names have at most 255 characters, so 256
      // holds any of them.
      DWORD length = 256;
      if (RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.push_back(from_wide(name, length));
    }
    return names;
  }

  std::optional<std::string> uninstall_value(UninstallRoot root, const std::string& entry,
                                             const char* value_name) const override {
    const UninstallKey key = uninstall_key(root);
    const std::wstring sub_path = std::wstring(key.path) + L"\\" + to_wide(entry);
    wchar_t buffer[1024] = {};
    // Counted in bytes, not characters; a value too long for the buffer fails the call and counts
    // as absent.
    DWORD bytes = sizeof buffer;
    // RRF_RT_REG_SZ takes REG_EXPAND_SZ values too, expanded. Naming RRF_RT_REG_EXPAND_SZ
    // as well would make every call fail with ERROR_INVALID_PARAMETER unless
    // RRF_NOEXPAND is added, and an unexpanded "%ProgramFiles%\..." names no file.
    if (RegGetValueW(key.root, sub_path.c_str(), to_wide(value_name).c_str(), RRF_RT_REG_SZ, nullptr, buffer, &bytes) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return from_wide(buffer, bytes / sizeof(wchar_t));
  }
};

}  // namespace

std::optional<std::string> locate_zalo(const std::optional<std::string>& configured) {
  // Two arguments select the other overload, so this does not call itself.
  return locate_zalo(configured, WindowsSearchHost{});
}

}  // namespace brivan
