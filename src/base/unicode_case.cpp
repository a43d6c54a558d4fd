/*
 * Upper-cases UTF-8 through a constant table: each code point is replaced by its mapping of up to
 * three characters, or kept when it has no entry.
 */
#include "base/unicode_case.h"

#include <algorithm>
#include <iterator>

#include "base/utf.h"

namespace brivan {
namespace {

struct UpperMapping {
  char32_t code_point;
  char32_t upper[3];  // unused places are 0
};

constexpr UpperMapping kUpper[] = {
#include "base/unicode_case_data.inc"
};

}  // namespace

std::string unicode_upper(std::string_view utf8) {
  std::u32string out;
  for (char32_t cp : utf8_to_utf32(utf8)) {
    // This finds the first entry not below cp, so the rows must ascend by code_point and equality
    // still has to be checked.
    const auto it = std::lower_bound(std::begin(kUpper), std::end(kUpper), cp,
                                     [](const UpperMapping& m, char32_t c) { return m.code_point < c; });
    if (it == std::end(kUpper) || it->code_point != cp) {
      out.push_back(cp);
      continue;
    }
    for (char32_t u : it->upper) {
      if (u) out.push_back(u);
    }
  }
  return utf32_to_utf8(out);
}

}  // namespace brivan
