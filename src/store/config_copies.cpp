#include "store/config_copies.h"

#include <algorithm>
#include <cstdio>

namespace brivan {
namespace {

constexpr char kPrefix[] = "config.broken-";
constexpr char kSuffix[] = ".json";

// "config.broken-" eight digits, "-", six digits, ".json": the names sort by age.
bool is_dated_copy(const std::string& name) {
  const std::string prefix = kPrefix, suffix = kSuffix;
  if (name.size() != prefix.size() + 15 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
    return false;
  }
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = name[prefix.size() + i];
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return false;
  }
  return true;
}

}  // namespace

std::string unreadable_config_text(const std::string& reason) {
  return "Không đọc được config.json: " + reason + ". Brivan chạy với cài đặt mặc định và không ghi đè tệp này.";
}

std::string broken_copy_name(int year, int month, int day, int hour, int minute, int second) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  return std::string(kPrefix) + stamp + kSuffix;
}

std::vector<std::string> copies_beyond(std::vector<std::string> names, std::size_t keep) {
  std::erase_if(names, [](const std::string& n) { return !is_dated_copy(n); });
  std::sort(names.begin(), names.end());
  names.resize(names.size() > keep ? names.size() - keep : 0);
  return names;
}

}  // namespace brivan
