/*
 * Reads the number in parentheses that a title begins with, after optional spaces, and gives 0 as
 * soon as the text breaks that form.
 */
#include "zalo/title_count.h"

#include <string>

#include "base/unicode.h"
#include "base/utf.h"

namespace brivan {

std::uint32_t title_unread_count(std::string_view title) {
  std::u32string t = utf8_to_utf32(title);
  while (!t.empty() && is_unicode_space(t.back())) t.pop_back();
  std::size_t start = 0;
  while (start < t.size() && is_unicode_space(t[start])) ++start;
  if (start >= t.size() || t[start] != U'(') return 0;
  const std::size_t close = t.find(U')', start + 1);
  if (close == std::u32string::npos) return 0;
  std::u32string number = t.substr(start + 1, close - start - 1);
  while (!number.empty() && number.back() == U'+') number.pop_back();
  if (!number.empty() && number.front() == U'+') number.erase(0, 1);
  if (number.empty()) return 0;
  std::uint64_t value = 0;
  for (char32_t c : number) {
    if (c < U'0' || c > U'9') return 0;
    value = value * 10 + (c - U'0');
    // Tested after each digit, so value is below 2^32 before the next times ten and cannot wrap; a
    // larger number gives 0 rather than a capped count.
    if (value > 0xFFFFFFFFull) return 0;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace brivan
