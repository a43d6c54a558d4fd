#include "base/junction_buffer.h"

namespace brivan {
namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_text(std::vector<std::uint8_t>& out, const std::u16string& text) {
  for (const char16_t c : text) put16(out, c);
  put16(out, 0);
}

}  // namespace

std::vector<std::uint8_t> junction_buffer(const std::u16string& target) {
  const std::u16string followed = u"\\??\\" + target;
  const std::size_t followed_bytes = followed.size() * 2, shown_bytes = target.size() * 2;
  // The offsets and lengths, then both names with their NULs.
  const std::size_t data_bytes = 8 + followed_bytes + 2 + shown_bytes + 2;
  constexpr std::size_t kMaximum = 16 * 1024;  // MAXIMUM_REPARSE_DATA_BUFFER_SIZE
  if (8 + data_bytes > kMaximum) return {};
  std::vector<std::uint8_t> out;
  out.reserve(8 + data_bytes);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((kMountPointTag >> shift) & 0xFF));
  put16(out, data_bytes);
  put16(out, 0);                   // reserved
  put16(out, 0);                   // the followed name's offset
  put16(out, followed_bytes);      // and length, without its NUL
  put16(out, followed_bytes + 2);  // the shown name's offset
  put16(out, shown_bytes);
  put_text(out, followed);
  put_text(out, target);
  return out;
}

}  // namespace brivan
