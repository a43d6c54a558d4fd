/*
 * Maps case and trims by code point: the text is decoded from UTF-8, worked on as UTF-32 and
 * encoded again, so ill-formed bytes come back as U+FFFD. Both case functions share one lookup and
 * differ only in the table they pass, while trimming relies on the range test.
 */
#include "base/unicode.h"

#include <algorithm>
#include <iterator>

#include "base/utf.h"

namespace brivan {
namespace {

struct CaseMapping {
  char32_t code_point;
  char32_t mapped[3];  // unused places are 0
};

constexpr CaseMapping kUpper[] = {
#include "base/unicode_upper_data.inc"
};

constexpr CaseMapping kLower[] = {
#include "base/unicode_lower_data.inc"
};

// The search is binary, so the table must ascend by code_point. A character without an entry stays
// as it is.
template <std::size_t N>
std::string map_case(std::string_view utf8, const CaseMapping (&table)[N]) {
  std::u32string out;
  for (char32_t cp : utf8_to_utf32(utf8)) {
    const auto it = std::lower_bound(std::begin(table), std::end(table), cp,
                                     [](const CaseMapping& m, char32_t c) { return m.code_point < c; });
    if (it == std::end(table) || it->code_point != cp) {
      out.push_back(cp);
      continue;
    }
    // Zeros only fill the entry up, so "ß" yields two characters, not three.
    for (char32_t u : it->mapped) {
      if (u) out.push_back(u);
    }
  }
  return utf32_to_utf8(out);
}

struct SpaceRange {
  char32_t first, last;
};

constexpr SpaceRange kSpaces[] = {
#include "base/unicode_space_data.inc"
};

}  // namespace

bool is_unicode_space(char32_t cp) {
  return std::any_of(std::begin(kSpaces), std::end(kSpaces),
                     [cp](const SpaceRange& r) { return cp >= r.first && cp <= r.last; });
}

std::string unicode_upper(std::string_view utf8) { return map_case(utf8, kUpper); }

std::string unicode_lower(std::string_view utf8) { return map_case(utf8, kLower); }

std::string trim_unicode(const std::string& text) {
  std::u32string t = utf8_to_utf32(text);
  // The second loop stops at begin, so text made only of spaces gives an empty string and end - 1
  // never wraps.
  std::size_t begin = 0, end = t.size();
  while (begin < end && is_unicode_space(t[begin])) ++begin;
  while (end > begin && is_unicode_space(t[end - 1])) --end;
  return utf32_to_utf8(std::u32string_view(t).substr(begin, end - begin));
}

}  // namespace brivan
