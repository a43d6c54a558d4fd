#pragma once
// The free space of the drive that holds the accounts' folders: below 2 GB the
// footer warns and the log says so once, below 500 MB a balloon says so once,
// each time the space falls that low.
#include <cstdint>
#include <optional>
#include <string>

namespace brivan {

inline constexpr std::uint64_t kLowSpaceBytes = 2ull << 30;
inline constexpr std::uint64_t kVeryLowSpaceBytes = 500ull << 20;

struct FreeSpace {
  std::string drive;  // "C:", or the folder's share for a network one
  std::uint64_t free_bytes = 0;
  bool operator==(const FreeSpace&) const = default;
};

enum class SpaceLevel { Enough, Low, VeryLow };

SpaceLevel space_level(std::uint64_t free_bytes);

// "Ổ C: còn 1,2 GB trống".
std::string space_warning(const FreeSpace& space);

// What a new reading of the free space tells the user, given the level before it.
struct SpaceNews {
  std::optional<std::string> log;
  // The balloon's title and text.
  std::optional<std::pair<std::string, std::string>> balloon;
};
SpaceNews space_news(SpaceLevel before, const FreeSpace& now);

}  // namespace brivan
