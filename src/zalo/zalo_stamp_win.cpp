#include "zalo/zalo_stamp_win.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "base/wide_win.h"
#include "store/config_store_win.h"

namespace brivan {
namespace {

// "24.9.1.0" from the file's fixed version block; empty without one.
std::string file_version(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (!size) return {};
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) {
    return {};
  }
  return std::to_string(HIWORD(info->dwFileVersionMS)) + "." + std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(info->dwFileVersionLS)) + "." + std::to_string(LOWORD(info->dwFileVersionLS));
}

}  // namespace

std::optional<ZaloStamp> read_zalo_stamp(const std::string& zalo_exe) {
  const std::wstring path = to_wide(zalo_exe);
  const std::optional<FileStamp> file = file_stamp(path);
  if (!file) return std::nullopt;
  // The tick reads the stamp again and again while an update may be under way:
  // the version block is read only when the file has changed.
  static thread_local std::optional<std::pair<std::wstring, ZaloStamp>> last;
  if (!last || last->first != path || last->second.file != *file)
    last.emplace(path, ZaloStamp{*file, file_version(path)});
  return last->second;
}

}  // namespace brivan
