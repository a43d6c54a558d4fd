/*
 * Recognises PNG, JPEG, GIF and BMP by their signatures and reads width and height from the header
 * without decoding pixels. picture_size tests the length before each fixed-offset read, because
 * big_endian and little_endian do no bounds checks of their own. A JPEG keeps its size at no fixed
 * place, so jpeg_size walks the segments to find it.
 */
#include "avatar/picture_size.h"

namespace brivan {
namespace {

std::uint32_t big_endian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t little_endian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// The frame header (SOF0 to SOF15, but not DHT, JPG or DAC) gives the size;
// the segments before it are skipped by their lengths.
std::optional<PictureSize> jpeg_size(std::string_view b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      // Moves one byte only, so the second 0xFF is tested as a marker start: in FF FF C0 the
      // marker becomes C0.
      ++at;
      continue;
    }
    const std::uint32_t length = big_endian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > b.size()) return std::nullopt;
      // Height comes first in the frame header: two marker bytes, two length bytes and one
      // precision byte put it at at + 5, with the width at at + 7.
      return PictureSize{big_endian(b, at + 7, 2), big_endian(b, at + 5, 2)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> picture_size(std::string_view b) {
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8) && b.substr(12, 4) == "IHDR") {
    return PictureSize{big_endian(b, 16, 4), big_endian(b, 20, 4)};
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    return jpeg_size(b);
  }
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    return PictureSize{little_endian(b, 6, 2), little_endian(b, 8, 2)};
  }
  if (b.size() >= 26 && b.substr(0, 2) == "BM") {
    // The height is negative for a picture stored top-down.
    const auto height = static_cast<std::int32_t>(little_endian(b, 22, 4));
    // Negating as unsigned also works for the lowest int32 value, which has no positive
    // counterpart: 0xFFFFFF9C is -100 and gives 100.
    const std::uint32_t h = height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
    return PictureSize{little_endian(b, 18, 4), h};
  }
  return std::nullopt;
}

bool too_large_to_import(const PictureSize& s) {
  constexpr std::uint64_t kMaxSide = 8192, kMaxPixels = 50'000'000;
  // Both limits are inclusive. 8192 × 8192 passes the side test but has 67,108,864 pixels and is
  // refused; 8192 × 6103 has 49,995,776 and passes.
  return s.width > kMaxSide || s.height > kMaxSide || std::uint64_t{s.width} * s.height > kMaxPixels;
}

std::string too_large_text(const PictureSize& s) {
  return "Ảnh quá lớn (" + std::to_string(s.width) + "×" + std::to_string(s.height) +
         " điểm ảnh). Hãy chọn ảnh nhỏ hơn.";
}

}  // namespace brivan
