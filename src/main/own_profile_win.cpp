#include "main/own_profile_win.h"

#include <shlobj.h>
#include <userenv.h>
#include <windows.h>

#include "base/file_win.h"
#include "base/system_library_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "zalo/environment_block.h"

namespace brivan {
namespace {

// From the user's account, not from the environment, which names the Zalo's.
std::optional<std::wstring> user_profile_folder() {
  const auto get = system_function<decltype(GetUserProfileDirectoryW)>(L"userenv.dll", "GetUserProfileDirectoryW");
  HANDLE raw = nullptr;
  if (!get || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
  const unique_handle token(raw);
  wchar_t folder[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  if (!get(token.get(), folder, &size) || !*folder) return std::nullopt;
  return folder;
}

// Read once USERPROFILE is the user's again: known folders are written in the
// registry with %USERPROFILE% in them, and the environment expands it.
void set_from_known_folder(const wchar_t* name, REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path && *path) {
    SetEnvironmentVariableW(name, path);
  }
  CoTaskMemFree(path);
}

}  // namespace

std::optional<std::string> take_back_own_profile() {
  const auto inherited = environment_variable(to_wide(kProfileVariable).c_str());
  if (!inherited) return std::nullopt;
  const auto own = user_profile_folder();
  // With no profile of the user's to be found, the variables are dropped: the
  // data folder then comes from the known folder alone.
  for (const auto& [name, value] : profile_variables(own ? from_wide(*own) : "")) {
    SetEnvironmentVariableW(to_wide(name).c_str(), own ? to_wide(value).c_str() : nullptr);
  }
  SetEnvironmentVariableW(to_wide(kProfileVariable).c_str(), nullptr);
  set_from_known_folder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
  set_from_known_folder(L"APPDATA", FOLDERID_RoamingAppData);
  return from_wide(*inherited);
}

}  // namespace brivan
