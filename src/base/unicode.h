#pragma once
// Case mapping from the Unicode data, independent of any C library locale.
#include <string>
#include <string_view>

namespace brivan {

// Full upper-casing: "ß" becomes "SS", "ǆ" becomes "Ǆ", "ệ" becomes "Ệ".
std::string unicode_upper(std::string_view utf8);

// The default lower-case mapping: "Hôm Qua" becomes "hôm qua", "Ệ" becomes "ệ".
std::string unicode_lower(std::string_view utf8);

// The White_Space property: ASCII blanks, no-break spaces, ideographic space, …
bool is_unicode_space(char32_t cp);

// The text without White_Space at either end.
std::string trim_unicode(const std::string& text);

}  // namespace brivan
