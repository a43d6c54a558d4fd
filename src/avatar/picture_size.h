#pragma once
// A picture's size in pixels read from its first bytes, so that one too large
// to decode is refused before anything of it is decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brivan {

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size a PNG, JPEG, GIF or BMP file declares; nothing for another format or
// a header cut short.
std::optional<PictureSize> picture_size(std::string_view header);

// More than 8,192 pixels on a side or 50 megapixels: decoding it would need
// hundreds of megabytes and hold the window up.
bool too_large_to_import(const PictureSize& size);

// "Ảnh quá lớn (30000×30000 điểm ảnh). Hãy chọn ảnh nhỏ hơn."
std::string too_large_text(const PictureSize& size);

}  // namespace brivan
