#pragma once
// Texts cross the Windows API as NUL-terminated UTF-16 (wchar_t is 16 bits there).
#include <cstddef>
#include <string>
#include <string_view>

#include "base/utf.h"

namespace brivan {

inline std::wstring to_wide(std::string_view text) {
  const std::u16string u = utf8_to_utf16(text);
  return std::wstring(u.begin(), u.end());
}

// Reads up to the first NUL, or `max_units` units when there is none.
inline std::string from_wide(const wchar_t* units, std::size_t max_units) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return utf16_to_utf8(reinterpret_cast<const char16_t*>(units), max_units);
}

inline std::string from_wide(std::wstring_view text) { return from_wide(text.data(), text.size()); }

}  // namespace brivan
