#pragma once
// One entry of a popup menu. Menus are built as lists of these by portable code,
// so their contents can be checked without showing them.
#include <cstdint>
#include <string>
#include <vector>

namespace brivan {

struct MenuItem {
  std::string label;
  std::uint32_t id = 0;  // 0 is a separator
  bool checked = false;
  bool enabled = true;
  // A non-empty list makes the entry open a submenu; its own id is never chosen.
  std::vector<MenuItem> submenu{};

  bool operator==(const MenuItem&) const = default;
};

}  // namespace brivan
