#include "base/long_path_win.h"

#include <windows.h>

namespace brivan {

std::wstring long_form(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0) return given;
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return given;
  std::wstring whole(needed, L'\0');
  const DWORD n = GetFullPathNameW(given.c_str(), needed, whole.data(), nullptr);
  if (n == 0 || n >= needed) return given;
  whole.resize(n);
  if (whole.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + whole.substr(2);
  if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\') return L"\\\\?\\" + whole;
  return given;
}

}  // namespace brivan
