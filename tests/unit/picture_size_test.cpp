#include "avatar/picture_size.h"

#include <gtest/gtest.h>

#include <string>

namespace brivan {
namespace {

// Highest byte first, as PNG and JPEG store numbers: be(13, 4) gives 00 00 00 0D.
std::string be(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// Lowest byte first, as GIF and BMP store them: le(640, 2) gives 80 02.
std::string le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

std::string png(std::uint32_t w, std::uint32_t h) {
  // The 13 is the length of the IHDR data: 4 bytes of width, 4 of height and the 5 zero bytes.
  // Cutting at 20 bytes, as a case below does, leaves the width but no height.
  return std::string("\x89PNG\r\n\x1A\n", 8) + be(13, 4) + "IHDR" + be(w, 4) + be(h, 4) + std::string(5, '\0');
}

// A JPEG whose frame header comes after an EXIF segment and a Huffman table.
std::string jpeg(std::uint32_t w, std::uint32_t h) {
  const std::string exif = "Exif" + std::string(2, '\0') + std::string(200, 'x');
  return "\xFF\xD8" + ("\xFF\xE1" + be(static_cast<std::uint32_t>(exif.size() + 2), 2) + exif) +
         ("\xFF\xC4" + be(5, 2) + "abc") +
         ("\xFF\xC2" + be(17, 2) + "\x08" + be(h, 2) + be(w, 2) + "\x03" + std::string(9, '\0'));
}

// The size is read from the header alone, before anything is decoded.
TEST(PictureSize, ReadFromTheHeaderOfEachFormat) {
  struct Case {
    const char* what;
    std::string header;
    std::optional<PictureSize> size;
  };
  // A negative height marks rows stored from the top down; the size reported must be 200, not the
  // huge unsigned value.
  const std::string bmp = "BM" + std::string(16, '\0') + le(100, 4) + le(static_cast<std::uint32_t>(-200), 4);
  const Case cases[] = {
      {"PNG", png(30000, 30000), PictureSize{30000, 30000}},
      {"JPEG after other segments", jpeg(4032, 3024), PictureSize{4032, 3024}},
      {"GIF", "GIF89a" + le(640, 2) + le(480, 2), PictureSize{640, 480}},
      {"BMP stored top-down", bmp, PictureSize{100, 200}},
      {"PNG cut short", png(10, 10).substr(0, 20), std::nullopt},
      {"JPEG cut before its frame", jpeg(10, 10).substr(0, 100), std::nullopt},
      {"another format", "RIFF0000WEBPVP8 ", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(picture_size(c.header), c.size) << c.what;
}

TEST(PictureSize, MoreThan8192PixelsOnASideOr50MegapixelsIsRefused) {
  // 8192 × 6103 is 49,995,776 pixels, just under 50 million; one more row makes 50,003,968. A side
  // of exactly 8192 is still accepted.
  EXPECT_FALSE(too_large_to_import({8192, 6103}));
  EXPECT_TRUE(too_large_to_import({8192, 6104}));
  EXPECT_TRUE(too_large_to_import({8193, 1}));
  EXPECT_TRUE(too_large_to_import({1, 8193}));
  EXPECT_FALSE(too_large_to_import({96, 96}));
  EXPECT_EQ(too_large_text({30000, 30000}), "Ảnh quá lớn (30000×30000 điểm ảnh). Hãy chọn ảnh nhỏ hơn.");
}

}  // namespace
}  // namespace brivan
