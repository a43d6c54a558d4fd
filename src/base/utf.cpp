/*
 * Converts text between UTF-8, UTF-16 and UTF-32, and puts U+FFFD where the input is ill-formed
 * instead of failing. UTF-8 input passes through one strict decoder, which validation uses too, so
 * both agree on what is well-formed. UTF-16 output is built from the UTF-32 form. The two append
 * helpers encode whatever they are given, so their callers must first replace surrogates and
 * values above U+10FFFF.
 */
#include "base/utf.h"

namespace brivan {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`; on an ill-formed sequence returns nothing and
// advances by the bytes that belong to the maximal invalid prefix (at least one).
bool decode_utf8(std::string_view s, std::size_t& pos, char32_t& out) {
  // Plain char may be signed, and bytes from 0x80 up would then fail the range tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    out = b0;
    ++pos;
    return true;
  }
  int extra = 0;
  char32_t cp = 0;
  // The range allowed for the next byte. Some lead bytes narrow it for the second byte only, and
  // the loop then widens it again.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    // A smaller second byte would be an overlong form of a character below U+0800.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no UTF-16 surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    // Likewise, this bars overlong forms of characters below U+10000.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    // A stray continuation byte, or one of C0, C1 and F5 to FF, which start no valid sequence.
    ++pos;
    return false;
  }
  std::size_t i = pos + 1;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= s.size()) {
      pos = i;
      return false;
    }
    const unsigned char b = byte(i);
    if (b < lo || b > hi) {
      // The offending byte is not consumed, as it may start a character: E1 80 41 gives one U+FFFD
      // and then "A".
      pos = i;
      return false;
    }
    lo = 0x80;
    hi = 0xBF;
    // For E1 BB 87, cp goes from 1 to 0x7B to 0x1EC7, which is "ệ".
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  out = cp;
  return true;
}

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    // U+1F600 leaves 0xF600, whose upper bits give D83D and whose low ten bits give DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t cp;
  while (pos < text.size()) {
    if (!decode_utf8(text, pos, cp)) return false;
  }
  return true;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // Enough for every input: a unit comes from at least one byte, and a surrogate pair from four.
  out.reserve(text.size());
  for (char32_t cp : utf8_to_utf32(text)) append_utf16(out, cp);
  return out;
}

std::string utf16_to_utf8(const char16_t* units, std::size_t max_units) {
  std::size_t n = 0;
  while (n < max_units && units[n] != 0) ++n;
  return utf16_to_utf8(std::u16string_view(units, n));
}

std::string utf16_to_utf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // The reverse of append_utf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

std::u32string utf8_to_utf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    // cp is set only when decoding succeeds; either way pos has advanced, so the loop ends.
    out.push_back(decode_utf8(text, pos, cp) ? cp : kReplacement);
  }
  return out;
}

std::string utf32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) append_utf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte characters lie outside A to Z, so UTF-8 text stays intact.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace brivan
