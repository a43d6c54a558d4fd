/*
 * Builds file names that carry a time stamp, and picks out the oldest ones beyond a number to
 * keep. The stamp has a fixed width with the year first, so sorting the names as text sorts them
 * by time. Names made and names recognised must therefore keep the same layout. Only names are
 * handled here; the disk is not touched.
 */
#include "store/config_copies.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace brivan {
namespace {

constexpr char kPrefix[] = "config.broken-";
constexpr char kSuffix[] = ".json";

// The prefix, eight digits, "-", six digits, the suffix: such names sort by age.
bool is_dated(const std::string& name, std::string_view prefix, std::string_view suffix) {
  // The exact length is checked first, so the loop below cannot index past the end.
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

std::string dated_name(std::string_view prefix, std::string_view suffix, int year, int month, int day, int hour,
                       int minute, int second) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  return std::string(prefix) + stamp + std::string(suffix);
}

std::vector<std::string> dated_beyond(std::vector<std::string> names, std::string_view prefix,
                                      std::string_view suffix, std::size_t keep) {
  std::erase_if(names, [&](const std::string& n) { return !is_dated(n, prefix, suffix); });
  std::sort(names.begin(), names.end());
  // The newest names sort last and are cut off: of 5 names with 3 to keep, the 2 oldest are
  // returned.
  names.resize(names.size() > keep ? names.size() - keep : 0);
  return names;
}

std::string broken_copy_name(int year, int month, int day, int hour, int minute, int second) {
  return dated_name(kPrefix, kSuffix, year, month, day, hour, minute, second);
}

std::vector<std::string> copies_beyond(std::vector<std::string> names, std::size_t keep) {
  return dated_beyond(std::move(names), kPrefix, kSuffix, keep);
}

}  // namespace brivan
