/*
 * Sorts a free-space reading into levels and words the messages for a change of level. The caller
 * keeps the previous level and passes it to space_news(), which holds no state.
 */
#include "storage/free_space.h"

#include "zalo/meter.h"

namespace brivan {

// The limits belong to the level above: exactly 2 GiB is Enough, exactly 500 MiB is Low.
SpaceLevel space_level(std::uint64_t free_bytes) {
  if (free_bytes < kVeryLowSpaceBytes) return SpaceLevel::VeryLow;
  return free_bytes < kLowSpaceBytes ? SpaceLevel::Low : SpaceLevel::Enough;
}

std::string space_warning(const FreeSpace& space) {
  return "Ổ " + space.drive + " còn " + memory_text(space.free_bytes) + " trống";
}

// From Enough to 400 MiB gives both log and balloon; Low to VeryLow gives the balloon alone, and
// VeryLow to Low gives nothing.
SpaceNews space_news(SpaceLevel before, const FreeSpace& now) {
  const SpaceLevel level = space_level(now.free_bytes);
  SpaceNews news;
  if (before == SpaceLevel::Enough && level != SpaceLevel::Enough) {
    news.log = space_warning(now) + " (dưới 2 GB)";
  } else if (before != SpaceLevel::Enough && level == SpaceLevel::Enough) {
    news.log = "Ổ " + now.drive + " đã đủ chỗ trống (" + memory_text(now.free_bytes) + ")";
  }
  if (before != SpaceLevel::VeryLow && level == SpaceLevel::VeryLow) {
    news.balloon = {"Ổ " + now.drive + " sắp đầy",
                    space_warning(now) +
                        ". Zalo có thể không lưu được tin nhắn và tệp mới: hãy xóa bớt tệp, hoặc "
                        "dùng \"Dọn bộ nhớ đệm…\" trong menu của tài khoản."};
  }
  return news;
}

}  // namespace brivan
