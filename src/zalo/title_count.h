#pragma once
// Zalo shows its own unread number at the start of its window title: "(5) Zalo".
#include <cstdint>
#include <string_view>

namespace brivan {

// "(5) Zalo" → 5, "(99+) Zalo" → 99, anything else → 0.
std::uint32_t title_unread_count(std::string_view title);

}  // namespace brivan
