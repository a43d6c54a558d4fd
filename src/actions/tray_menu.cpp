/*
 * Builds the tray menu from the switch's current value, with quitting last.
 */
#include "actions/tray_menu.h"

namespace brivan {

std::vector<MenuItem> tray_menu_items(bool notify) {
  return {menu_entry(Command::ShowWindow), menu_entry(Command::ToggleNotify, notify), {}, menu_entry(Command::Quit)};
}

}  // namespace brivan
