/*
 * Finds the EXIF block among the leading segments of a JPEG and reads the orientation tag from it.
 * jpeg_orientation walks the segments and hands the block to orientation_in_tiff, which takes its
 * numbers through a TiffReader, so offsets that come from the file are bounds-checked before use.
 * read_byte_order has to run first, because the later reads depend on the order it sets. Every
 * failure ends in 1.
 */
#include "avatar/exif_orientation.h"

#include <cstdint>
#include <optional>

namespace brivan {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Reads numbers of a TIFF block in its own byte order; nothing past its end.
class TiffReader {
 public:
  explicit TiffReader(std::string_view block) : block_(block) {}
  bool read_byte_order() {
    if (block_.substr(0, 2) == "II") {
      big_endian_ = false;
    } else if (block_.substr(0, 2) == "MM") {
      big_endian_ = true;
    } else {
      return false;
    }
    return u16(2) == 42;
  }
  std::optional<std::uint32_t> u16(std::size_t at) const { return number(at, 2); }
  std::optional<std::uint32_t> u32(std::size_t at) const { return number(at, 4); }

 private:
  std::optional<std::uint32_t> number(std::size_t at, std::size_t size) const {
    // Subtracting only after the first test keeps the check from wrapping, as at + size could for
    // a huge offset where size_t is 32 bits.
    if (at > block_.size() || block_.size() - at < size) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // Picks the most significant byte first in either order: for bytes 12 01 in an "II" block, i
      // = 0 reads 01 and i = 1 reads 12, giving 0x0112.
      const auto byte = static_cast<unsigned char>(block_[at + (big_endian_ ? i : size - 1 - i)]);
      v = (v << 8) | byte;
    }
    return v;
  }

  std::string_view block_;
  bool big_endian_ = false;
};

int orientation_in_tiff(std::string_view tiff) {
  TiffReader r(tiff);
  if (!r.read_byte_order()) return 1;
  const auto ifd = r.u32(4);
  const auto count = ifd ? r.u16(*ifd) : std::nullopt;
  if (!count) return 1;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::size_t entry = std::size_t{*ifd} + 2 + std::size_t{i} * 12;
    // A short fills the first two bytes of the four-byte value field in both byte orders, so u16
    // at entry + 8 is enough.
    const auto tag = r.u16(entry), type = r.u16(entry + 2), n = r.u32(entry + 4), value = r.u16(entry + 8);
    if (!tag || !type || !n || !value) return 1;
    if (*tag != kOrientationTag) continue;
    return *type == kShortType && *n == 1 && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
  }
  return 1;
}

}  // namespace

int jpeg_orientation(std::string_view bytes) {
  if (bytes.substr(0, 2) != "\xFF\xD8") return 1;
  std::size_t at = 2;
  // Segments up to the start of the picture data: marker, big-endian length
  // (which counts itself), data.
  while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;
    const std::size_t length =
        (std::size_t{static_cast<unsigned char>(bytes[at + 2])} << 8) | static_cast<unsigned char>(bytes[at + 3]);
    // A length below 2 would make length - 2 wrap around.
    if (length < 2 || at + 2 + length > bytes.size()) break;
    const std::string_view data = bytes.substr(at + 4, length - 2);
    if (marker == 0xE1 && data.substr(0, 6) == std::string_view("Exif\0\0", 6))
      return orientation_in_tiff(data.substr(6));
    at += 2 + length;
  }
  return 1;
}

}  // namespace brivan
