#pragma once
// Painted things become clickable through hit regions, rebuilt at every paint.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "program/command.h"

namespace brivan {

// Nothing, an account row (by its index in the account list) or a button, which
// stands for its command; an account's command carries the account it was laid
// out for, so that a click acts on what the user saw even when the selection
// changed before the click was handled.
struct HitTarget {
  enum class Kind { Nothing, AccountRow, Button };
  Kind kind = Kind::Nothing;
  std::uint64_t row = 0;
  Command button = Command::None;
  std::string account{};

  static HitTarget row_of(std::uint64_t index) { return {Kind::AccountRow, index, Command::None}; }
  static HitTarget button_of(Command command, std::string account = {}) {
    return {Kind::Button, 0, command, std::move(account)};
  }
  bool is_button(Command command) const { return kind == Kind::Button && button == command; }
  explicit operator bool() const { return kind != Kind::Nothing; }
  // The same place for the mouse: the account a button acts on does not count.
  bool operator==(const HitTarget& o) const {
    return kind == o.kind && (kind != Kind::AccountRow || row == o.row) && (kind != Kind::Button || button == o.button);
  }
};

struct HitRegion {
  Rect rect;
  HitTarget target;
};

// The target of the last region that contains the point: later regions win.
inline HitTarget hit_test(const std::vector<HitRegion>& regions, int x, int y) {
  for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
    if (it->rect.contains(x, y)) return it->target;
  }
  return {};
}

// The rectangle of the last region with this target.
inline std::optional<Rect> region_of(const std::vector<HitRegion>& regions, const HitTarget& target) {
  for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
    if (it->target == target) return it->rect;
  }
  return std::nullopt;
}

}  // namespace brivan
