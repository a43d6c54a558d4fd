/*
 * Splits and joins paths purely as text, accepting both separators and never asking whether a path
 * exists.
 */
#include "base/win_path.h"

namespace brivan {

std::string join_path(const std::string& base, const std::string& component) {
  if (base.empty()) return component;
  const char last = base.back();
  return last == '\\' || last == '/' ? base + component : base + '\\' + component;
}

std::string file_name(const std::string& path) {
  // A path that ends in a separator has an empty file name.
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> parent_folder(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return std::nullopt;
  // "C:\Zalo.exe" lives in "C:\", not in "C:".
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  // For "\file" the folder is the root itself; the general case would return an empty string.
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

}  // namespace brivan
