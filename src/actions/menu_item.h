#pragma once
// One entry of a popup menu. Menus are built as lists of these by portable code,
// so their contents can be checked without showing them.
#include <string>
#include <vector>

#include "store/command.h"

namespace brivan {

struct MenuItem {
  std::string label;
  Command command = Command::None;  // none: a separator
  bool checked = false;
  bool enabled = true;
  // A non-empty list makes the entry open a submenu; its own command is never chosen.
  std::vector<MenuItem> submenu{};

  bool operator==(const MenuItem&) const = default;
};

}  // namespace brivan
