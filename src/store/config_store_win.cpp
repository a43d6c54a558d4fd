#include "store/config_store_win.h"

#include <windows.h>

#include <thread>
#include <vector>

#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/utf.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "store/config_copies.h"

namespace brivan {
namespace {

constexpr auto kReadRetryPause = std::chrono::milliseconds(200);

// The names of the files in the folder.
std::vector<std::string> file_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const unique_hfind search(FindFirstFileW((dir / L"*").c_str(), &found));
  if (!search) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(from_wide(found.cFileName));
  } while (FindNextFileW(search.get(), &found));
  return names;
}

// Keeps the file where the user can recover it: as config.broken.json, as
// before, and as a copy of its own that a later failure does not replace. False
// when no copy could be made.
bool copy_aside(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / L"config.json";
  SYSTEMTIME t{};
  GetLocalTime(&t);
  const std::string dated = broken_copy_name(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  const bool kept = CopyFileW(file.c_str(), (dir / to_wide(dated)).c_str(), FALSE);
  CopyFileW(file.c_str(), (dir / L"config.broken.json").c_str(), FALSE);
  for (const std::string& old : copies_beyond(file_names(dir))) DeleteFileW((dir / to_wide(old)).c_str());
  if (kept) log_line("Đã giữ bản sao: " + dated);
  return kept;
}

// A file that cannot be used: logged and copied aside; the defaults replace it
// in memory. One that cannot even be copied is not written over either.
LoadedConfig set_aside(const std::filesystem::path& dir, const std::string& error) {
  log_line("config.json lỗi, dùng mặc định: " + error);
  if (copy_aside(dir)) return {};
  const std::string reason = "không sao lưu được tệp lỗi (" + system_error_text(GetLastError()) + ")";
  log_line(unreadable_config_text(reason));
  return {Config{}, reason};
}

// The file's text read as a configuration; a text that is not UTF-8 is a broken
// file like any other. The notes on forgiven values go to the log.
ConfigParse parse_config_text(const std::string& text) {
  if (text.size() <= kMaxConfigBytes && !is_valid_utf8(text)) return {std::nullopt, "không phải văn bản UTF-8"};
  ConfigParse parsed = parse_config(text);
  for (const std::string& note : parsed.notes) log_line("config.json: " + note);
  return parsed;
}

}  // namespace

std::optional<FileStamp> file_stamp(const std::filesystem::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  return FileStamp{join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime),
                   join(data.nFileSizeHigh, data.nFileSizeLow)};
}

std::optional<FileStamp> config_file_stamp(const std::filesystem::path& dir) {
  return file_stamp(dir / L"config.json");
}

EditedConfig read_edited_config(const std::filesystem::path& dir) {
  const std::optional<std::string> text = read_file(dir / L"config.json", kMaxConfigBytes + 1);
  if (!text) return {std::nullopt, true};
  ConfigParse parsed = parse_config_text(*text);
  if (parsed.config) return {std::move(parsed.config), false};
  log_line("config.json sửa từ bên ngoài bị lỗi, giữ cài đặt đang chạy: " + parsed.error);
  copy_aside(dir);
  return {};
}

LoadedConfig load_config_from(const std::filesystem::path& dir, std::chrono::milliseconds retry_for) {
  const std::filesystem::path file = dir / L"config.json";
  const std::optional<FileStamp> stamp = config_file_stamp(dir);
  const auto give_up = std::chrono::steady_clock::now() + retry_for;
  std::optional<std::string> text;
  for (;;) {
    unsigned long error = 0;
    // One byte past the limit is enough for the parse to call the file too large.
    text = read_file(file, kMaxConfigBytes + 1, &error);
    if (text) break;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    if (std::chrono::steady_clock::now() >= give_up) {
      const std::string reason = system_error_text(error);
      log_line(unreadable_config_text(reason));
      return {Config{}, reason};
    }
    std::this_thread::sleep_for(kReadRetryPause);
  }
  ConfigParse parsed = parse_config_text(*text);
  LoadedConfig loaded = parsed.config ? LoadedConfig{std::move(*parsed.config)} : set_aside(dir, parsed.error);
  loaded.stamp = stamp;
  return loaded;
}

LoadedConfig load_config() { return load_config_from(data_dir()); }

std::optional<std::string> save_config_to(const std::filesystem::path& dir, const Config& config) {
  const std::filesystem::path tmp = dir / L"config.json.tmp";
  if (!write_file(tmp, serialize_config(config), /*flush=*/true) ||
      !MoveFileExW(tmp.c_str(), (dir / L"config.json").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return system_error_text(GetLastError());
  }
  return std::nullopt;
}

std::optional<std::string> save_config(const Config& config) { return save_config_to(data_dir(), config); }

}  // namespace brivan
