#pragma once
// config.json in the data directory: read once at start-up, saved after every change.
#include <filesystem>

#include "store/config.h"

namespace brivan {

// Never fails: a missing or non-UTF-8 file gives the defaults silently; a broken
// one is logged, copied to config.broken.json and replaced by the defaults in
// memory (the file itself stays until the next save).
Config load_config();
Config load_config_from(const std::filesystem::path& dir);

// Writes config.json.tmp, flushes it to the disk and moves it over config.json,
// so a crash or power loss leaves either the old file or the new one. Failures
// are silent: the change then lives in memory until a later save succeeds.
void save_config(const Config& config);
void save_config_to(const std::filesystem::path& dir, const Config& config);

}  // namespace brivan
