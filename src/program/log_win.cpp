#include "program/log_win.h"

#include <windows.h>

#include <mutex>
#include <utility>

#include "base/unique_handle_win.h"
#include "program/data_dir_win.h"
#include "program/log_format.h"

namespace brivan {
namespace {

std::function<void()>& before_rotation() {
  static auto* const hook = new std::function<void()>;
  return *hook;
}

LocalTime local_now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

void append_log_line(const std::filesystem::path& dir, std::string_view text) {
  const std::string line = format_log_line(local_now(), text);
  const std::filesystem::path log = dir / L"log.txt";

  // Both threads log. Were they to see the big log at once, the second rotation
  // would move the fresh log.txt over log.old.txt and lose the megabyte before
  // it, so the size check, the rotation and the append happen under one lock.
  // The lock is never destroyed: the detached watcher may log during exit.
  static std::mutex* const lock = new std::mutex;
  const std::lock_guard<std::mutex> hold(*lock);

  WIN32_FILE_ATTRIBUTE_DATA info;
  if (GetFileAttributesExW(log.c_str(), GetFileExInfoStandard, &info)) {
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (log_needs_rotation(size)) {
      if (const std::function<void()> hook = before_rotation()) hook();  // a copy: the hook may unset itself
      MoveFileExW(log.c_str(), (dir / L"log.old.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }

  // Shared, so that someone reading the log does not block it.
  unique_hfile file(CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void log_line(std::string_view text) { append_log_line(data_dir(), text); }

void set_before_log_rotation(std::function<void()> hook) { before_rotation() = std::move(hook); }

}  // namespace brivan
