#pragma once
// What the tray icon's menu offers.
#include <vector>

#include "actions/menu_item.h"

namespace brivan {

// "Mở Brivan", the notifications switch (checked while on), "Thoát Brivan".
std::vector<MenuItem> tray_menu_items(bool notify);

}  // namespace brivan
