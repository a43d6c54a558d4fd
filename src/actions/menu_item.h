#pragma once
// One entry of a popup menu. Menus are built as lists of these by portable code,
// so their contents can be checked without showing them.
#include <string>
#include <utility>
#include <vector>

#include "program/command.h"
#include "state/command_table.h"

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

// The command's entry, named as the command table names it.
inline MenuItem menu_entry(Command command, bool checked = false, bool enabled = true,
                           std::vector<MenuItem> submenu = {}) {
  return {command_info(command).label, command, checked, enabled, std::move(submenu)};
}

}  // namespace brivan
