#include "actions/file_dialog_win.h"

#include <commdlg.h>

#include <string>

namespace brivan {

std::optional<std::filesystem::path> choose_existing_file(HWND owner, const wchar_t* filter, const wchar_t* title) {
  std::wstring file(1024, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  file.resize(file.find(L'\0'));
  return std::filesystem::path(file);
}

}  // namespace brivan
