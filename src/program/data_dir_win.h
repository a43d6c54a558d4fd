#pragma once
// Brivan's per-user data directory, %LOCALAPPDATA%\Brivan, and the paths inside it.
#include <filesystem>
#include <optional>
#include <string>

namespace brivan {

// Resolved once, on first use, from either thread; the same value for the rest
// of the process.
const std::filesystem::path& data_dir();
// The accounts' folders: "profiles" in the data folder, unless config.json
// says they were moved elsewhere.
std::filesystem::path profiles_dir();
std::filesystem::path default_profiles_dir();
// Takes config.json's "profiles_dir" (nothing: the default place); from any thread.
void use_profiles_dir(const std::optional<std::string>& configured);
std::filesystem::path account_dir(const std::string& id);
std::filesystem::path avatar_path(const std::string& id);

// One resolution from the given base folder: takes over the folder of the program's earlier
// name, "Quintab", when there is no "Brivan" yet; uses it in place when it
// cannot be renamed.
std::filesystem::path resolve_data_dir(const std::filesystem::path& base);

struct DataDirBase {
  std::filesystem::path folder;
  bool temporary = false;  // no local application data folder was found
};

// LOCALAPPDATA when set, else the profile's local application data folder, and
// only without one the user's temporary folder.
DataDirBase data_dir_base();
// Whether data_dir() is in the temporary folder, for the log to say so.
bool data_dir_is_temporary();

}  // namespace brivan
