#pragma once
// config.json in the data directory: read once at start-up, saved after every
// change. What the user wrote is never destroyed: a file that cannot be used is
// copied aside first, and one that cannot be read at all is never written over.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "store/config.h"

namespace brivan {

struct LoadedConfig {
  Config config;
  // config.json exists but could not be read, and why: Brivan then runs with the
  // defaults and does not write the file during this run.
  std::optional<std::string> unreadable{};
  // The file as read, to tell a later edit by somebody else.
  std::optional<FileStamp> stamp{};
};

// A file's last write time and size; nothing when it cannot be looked at.
std::optional<FileStamp> file_stamp(const std::filesystem::path& file);
// config.json's.
std::optional<FileStamp> config_file_stamp(const std::filesystem::path& dir);

// config.json read again after somebody else wrote it: the edited configuration,
// or nothing. `retry`: the file could not be read now (held by the editor), so
// it is to be read again later; a broken edit is logged with its line and
// column and copied aside, and the running configuration stays.
struct EditedConfig {
  std::optional<Config> config;
  bool retry = false;
};
EditedConfig read_edited_config(const std::filesystem::path& dir);

// Never fails. A missing file gives the defaults. One that cannot be opened or
// read is tried again for up to `retry_for` (a virus scanner's lock passes).
// One that is not UTF-8 or not a valid configuration is logged, copied to
// config.broken.json and to a dated copy (the newest 10 kept) and gives the
// defaults; the file itself stays until the next save. When no copy can be made,
// it counts as unreadable.
LoadedConfig load_config();
LoadedConfig load_config_from(const std::filesystem::path& dir,
                              std::chrono::milliseconds retry_for = std::chrono::seconds(5));

// Writes config.json.tmp, flushes it to the disk and moves it over config.json,
// so a crash or power loss leaves either the old file or the new one. Returns
// why it failed, or nothing; the change then lives in memory until a later save.
std::optional<std::string> save_config(const Config& config);
std::optional<std::string> save_config_to(const std::filesystem::path& dir, const Config& config);

}  // namespace brivan
