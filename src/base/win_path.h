#pragma once
// Windows paths as UTF-8 text, for code that decides on paths without touching
// the file system.
#include <optional>
#include <string>

namespace brivan {

// Joins with a backslash unless the base already ends in a separator; an empty
// base gives the component alone.
std::string join_path(const std::string& base, const std::string& component);

// The last component: everything after the last backslash or slash.
std::string file_name(const std::string& path);

// The folder that holds the file, or nothing when the path has no folder part.
std::optional<std::string> parent_folder(const std::string& path);

}  // namespace brivan
