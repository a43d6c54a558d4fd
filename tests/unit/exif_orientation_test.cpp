/*
 * Builds small JPEG files byte by byte and checks which orientation is read from them. The helpers
 * nest: 16-bit numbers make up a TIFF block, which is wrapped in an EXIF segment and joined to
 * start, JFIF and scan pieces. Input that is damaged, or has no usable tag, must give 1.
 */
#include "avatar/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>

namespace brivan {
namespace {

std::string be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A TIFF block with one IFD entry, in either byte order.
std::string tiff(bool big_endian, unsigned tag, unsigned type, unsigned count, unsigned value) {
  const auto u16 = [&](unsigned v) { return big_endian ? be16(v) : le16(v); };
  const auto u32 = [&](unsigned v) {
    return big_endian ? be16(v >> 16) + be16(v & 0xFFFF) : le16(v & 0xFFFF) + le16(v >> 16);
  };
  // The 8-byte header points to the IFD right behind it, hence the offset 8. Then come the entry
  // count, one 12-byte entry and a zero for no further IFD, 26 bytes in all. The 16-bit value
  // fills the first half of its 4-byte field in both byte orders.
  return std::string(big_endian ? "MM" : "II") + u16(42) + u32(8) + u16(1) + u16(tag) + u16(type) + u32(count) +
         u16(value) + u16(0) + u32(0);
}

std::string segment(unsigned marker, const std::string& data) {
  // The length counts its own two bytes but not the marker: 14 bytes of JFIF data give 16.
  return std::string{'\xFF', static_cast<char>(marker)} + be16(static_cast<unsigned>(data.size()) + 2) + data;
}

// The explicit 6 keeps the two NULs, which a plain C string would lose.
std::string exif(const std::string& tiff_block) { return segment(0xE1, std::string("Exif\0\0", 6) + tiff_block); }

const std::string kStart = "\xFF\xD8";
const std::string kJfif = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string kScan = segment(0xDA, "scan") + "\x12\x34\xFF\xD9";

TEST(ExifOrientation, ReadsTheTagInEitherByteOrderAndRefusesWhatIsDamaged) {
  struct Case {
    const char* what;
    std::string bytes;
    int orientation;
  };
  const std::string rotated = exif(tiff(true, 0x112, 3, 1, 6));
  const std::string orientation_entry = be16(0x112) + be16(3) + be16(0) + be16(1) + be16(6) + be16(0);
  // This block is 22 bytes: header 8, count 2, one entry 12. A second entry would start at byte
  // 22, exactly where orientation_entry follows in the file.
  const std::string two_counted_one_held = std::string("MM") + be16(42) + be16(0) + be16(8) + be16(2) + be16(0x110) +
                                           be16(3) + be16(0) + be16(1) + be16(6) + be16(0);
  // Most refused inputs carry a 6, so reading one by mistake gives 6 and not the expected 1. The
  // cut file loses its last 10 bytes, which leaves 6 of the entry's 12 and no value.
  const Case cases[] = {
      {"big-endian, right after the start", kStart + rotated + kScan, 6},
      {"little-endian, after JFIF", kStart + kJfif + exif(tiff(false, 0x112, 3, 1, 8)) + kScan, 8},
      {"no EXIF", kStart + kJfif + kScan, 1},
      {"another tag only", kStart + exif(tiff(true, 0x110, 3, 1, 6)) + kScan, 1},
      {"value out of range", kStart + exif(tiff(true, 0x112, 3, 1, 9)) + kScan, 1},
      {"not a SHORT", kStart + exif(tiff(true, 0x112, 4, 1, 6)) + kScan, 1},
      {"EXIF after the picture data", kStart + kScan + rotated, 1},
      {"no JPEG", "\x89PNG\r\n" + rotated, 1},
      {"empty", "", 1},
      {"cut inside the IFD", kStart + rotated.substr(0, rotated.size() - 10), 1},
      // A whole segment whose IFD counts two entries but holds one (another tag):
      // the second would be read from the bytes after the segment, which look
      // like an orientation of 6.
      {"fewer IFD entries than counted", kStart + exif(two_counted_one_held) + orientation_entry + kScan, 1},
      {"segment longer than the file", kStart + "\xFF\xE1\xFF\xFF" + "Exif", 1},
      {"bad byte order", kStart + exif("XX" + tiff(true, 0x112, 3, 1, 6).substr(2)) + kScan, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(jpeg_orientation(c.bytes), c.orientation) << c.what;
}

}  // namespace
}  // namespace brivan
