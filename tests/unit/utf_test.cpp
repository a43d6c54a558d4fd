#include "base/utf.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

TEST(Utf, RoundTripsVietnameseAndAstralText) {
  // The emoji lies above U+FFFF, so it needs a surrogate pair in UTF-16 and four bytes in UTF-8.
  const std::string text = "Nguyễn Thị Ánh Tuyết · Đang chạy 😀";
  const std::u16string wide = utf8_to_utf16(text);
  EXPECT_EQ(wide, u"Nguyễn Thị Ánh Tuyết · Đang chạy 😀");
  EXPECT_EQ(utf16_to_utf8(wide), text);
}

TEST(Utf, FromWideStopsAtNulOrMaximum) {
  const char16_t buffer[] = {u'Z', u'a', 0, u'x'};
  EXPECT_EQ(utf16_to_utf8(buffer, 4), "Za");
  // With no terminator here, only the maximum ends the read: 3 gives "Zal" and leaves the 'o'.
  const char16_t no_nul[] = {u'Z', u'a', u'l', u'o'};
  EXPECT_EQ(utf16_to_utf8(no_nul, 3), "Zal");
  EXPECT_EQ(utf16_to_utf8(no_nul, 0), "");
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacter) {
  const std::u16string lone_high = {u'a', 0xD83D, u'b'};
  const std::u16string lone_low = {0xDE00, u'c'};
  const std::u16string high_at_end = {u'd', 0xD83D};
  EXPECT_EQ(utf16_to_utf8(lone_high),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf16_to_utf8(lone_low),
            "\xEF\xBF\xBD"
            "c");
  EXPECT_EQ(utf16_to_utf8(high_at_end), "d\xEF\xBF\xBD");
}

TEST(Utf, NulInsideUtf8IsCopied) {
  // The explicit length keeps the bytes after the NUL.
  const std::string text("a\0b", 3);
  EXPECT_EQ(utf8_to_utf16(text), std::u16string(u"a\0b", 3));
}

TEST(Utf, Utf8Validation) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"Vi\xE1\xBB\x87t", true},    // ệ
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // encoded surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE1\xBB", false},          // cut short
      {"\xFF", false},
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
  EXPECT_EQ(utf8_to_utf16("a\xFF"
                          "b"),
            u"a\uFFFDb");
}

}  // namespace
}  // namespace brivan
