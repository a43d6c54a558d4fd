#pragma once
// UTF-8 is the program's text form; UTF-16 appears only at the Windows boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace brivan {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// UTF-8 to UTF-16. An ill-formed byte sequence becomes U+FFFD; a NUL is copied.
std::u16string utf8_to_utf16(std::string_view text);

// UTF-16 to UTF-8. Reads up to the first NUL, or `max_units` units when there is
// none; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(const char16_t* units, std::size_t max_units);
std::string utf16_to_utf8(std::u16string_view units);

// Code points, for work on characters (case mapping). Ill-formed UTF-8 becomes U+FFFD.
std::u32string utf8_to_utf32(std::string_view text);
std::string utf32_to_utf8(std::u32string_view text);

// ASCII-only lower-casing. Enough for comparisons with ASCII patterns such as
// "zalo" or ".exe": no other character lower-cases to an ASCII letter there.
std::string ascii_lower(std::string_view text);

}  // namespace brivan
