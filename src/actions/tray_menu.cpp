/*
 * Lists the tray menu's entries; only the check mark depends on the argument, notify.
 */
#include "actions/tray_menu.h"

namespace brivan {

std::vector<MenuItem> tray_menu_items(bool notify) {
  return {{"Mở Brivan", Command::ShowWindow},
          {"Thông báo khi có tin nhắn mới", Command::ToggleNotify, notify},
          {},
          {"Thoát Brivan", Command::Quit}};
}

}  // namespace brivan
