#pragma once
// Painted things become clickable through hit regions, rebuilt at every paint.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/geometry.h"

namespace brivan {

enum class ButtonId : std::uint8_t {
  Open = 0,
  Stop = 1,
  Restart = 2,
  Reattach = 3,
  Settings = 4,
  DownloadZalo = 5,
  ChooseZaloExe = 6,
  AddAccount = 7,
  Coffee = 8,
  MakerLink = 9,
  ToggleSidebar = 10,
};

// Nothing, an account row (by its index in the account list) or a button.
struct HitTarget {
  enum class Kind { Nothing, AccountRow, Button };
  Kind kind = Kind::Nothing;
  std::uint64_t row = 0;
  ButtonId button = ButtonId::Open;

  static HitTarget row_of(std::uint64_t index) { return {Kind::AccountRow, index, ButtonId::Open}; }
  static HitTarget button_of(ButtonId id) { return {Kind::Button, 0, id}; }
  bool is_button(ButtonId id) const { return kind == Kind::Button && button == id; }
  explicit operator bool() const { return kind != Kind::Nothing; }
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
