#pragma once
// Brivan's per-user data directory, %LOCALAPPDATA%\Brivan, and the paths inside it.
#include <filesystem>
#include <optional>
#include <string>

namespace brivan {

// Resolved once, on first use, from either thread; the same value for the rest
// of the process.
const std::filesystem::path& data_dir();
std::filesystem::path profiles_dir();
std::filesystem::path account_dir(const std::string& id);
std::filesystem::path avatar_path(const std::string& id);

// One resolution from the given base folder (LOCALAPPDATA, or the temporary
// folder when that is unset): takes over the folder of the program's earlier
// name, "Quintab", when there is no "Brivan" yet; uses it in place when it
// cannot be renamed.
std::filesystem::path resolve_data_dir(const std::filesystem::path& base);

// LOCALAPPDATA when set, else the user's temporary folder.
std::filesystem::path data_dir_base();

}  // namespace brivan
