#pragma once
// The tray icon's menu.
#include "program/command.h"

namespace brivan {

// Shows the menu at the screen point, without the state held; the entry the user
// chose, or none.
Command tray_menu(int x, int y);

}  // namespace brivan
