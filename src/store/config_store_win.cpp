#include "store/config_store_win.h"

#include <windows.h>

#include "base/file_win.h"
#include "base/utf.h"
#include "store/data_dir_win.h"
#include "store/log_win.h"

namespace brivan {

Config load_config_from(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / L"config.json";
  // One byte past the limit is enough for the parse to call the file too large.
  const std::optional<std::string> text = read_file(file, kMaxConfigBytes + 1);
  // A file that is not UTF-8 is not ours and counts as missing.
  if (!text || (text->size() <= kMaxConfigBytes && !is_valid_utf8(*text))) return Config{};
  ConfigParse parsed = parse_config(*text);
  for (const std::string& note : parsed.notes) log_line("config.json: " + note);
  if (parsed.config) return std::move(*parsed.config);
  log_line("config.json lỗi, dùng mặc định: " + parsed.error);
  // Keep the user's accounts where they can be recovered by hand.
  CopyFileW(file.c_str(), (dir / L"config.broken.json").c_str(), FALSE);
  return Config{};
}

Config load_config() { return load_config_from(data_dir()); }

void save_config_to(const std::filesystem::path& dir, const Config& config) {
  const std::filesystem::path tmp = dir / L"config.json.tmp";
  if (!write_file(tmp, serialize_config(config), /*flush=*/true)) return;
  MoveFileExW(tmp.c_str(), (dir / L"config.json").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void save_config(const Config& config) { save_config_to(data_dir(), config); }

}  // namespace brivan
