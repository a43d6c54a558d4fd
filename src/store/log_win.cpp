#include "store/log_win.h"

#include <windows.h>

#include "base/unique_handle_win.h"
#include "store/data_dir_win.h"
#include "store/log_format.h"

namespace brivan {
namespace {

LocalTime local_now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

void append_log_line(const std::filesystem::path& dir, std::string_view text) {
  const std::string line = format_log_line(local_now(), text);
  const std::filesystem::path log = dir / L"log.txt";

  WIN32_FILE_ATTRIBUTE_DATA info;
  if (GetFileAttributesExW(log.c_str(), GetFileExInfoStandard, &info)) {
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // When both threads see the big log, the second rename fails harmlessly.
    if (log_needs_rotation(size)) {
      MoveFileExW(log.c_str(), (dir / L"log.old.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }

  // No lock between the threads: each line is one append write, and the file is
  // shared so that a rotation by the other thread is not blocked.
  unique_hfile file(CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void log_line(std::string_view text) { append_log_line(data_dir(), text); }

}  // namespace brivan
