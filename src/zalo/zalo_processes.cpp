#include "zalo/zalo_processes.h"

#include <algorithm>

#include "base/unicode.h"

namespace brivan {
namespace {

// Upper-cased, with forward slashes turned back and no separator at the end.
std::string comparable(const std::string& path) {
  std::string out = unicode_upper(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  while (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

}  // namespace

bool is_zalo_program(const std::string& image_path, const std::string& zalo_folder) {
  const std::string folder = comparable(zalo_folder), image = comparable(image_path);
  // "C:\Zalo" holds "C:\Zalo\app\Zalo.exe" but not "C:\ZaloX\other.exe".
  return !folder.empty() && image.size() > folder.size() + 1 && image.compare(0, folder.size(), folder) == 0 &&
         image[folder.size()] == '\\';
}

std::string left_programs_line(const std::string& id, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return id + ": để lại " + std::to_string(names.size()) + " chương trình do Zalo mở (" + list + ")";
}

}  // namespace brivan
