#pragma once
// What one callback of the tray icon asks for. A shell that took version 4 of
// the icon's protocol sends a click's mouse messages and then what the click
// means (WM_CONTEXTMENU for the menu, NIN_SELECT or NIN_KEYSELECT to open);
// acting on both would open the menu twice for one right click. A shell that
// refused version 4 sends the mouse messages alone.

namespace brivan {

// The callbacks that matter, as the Windows side reads them off the message.
enum class TrayInput { left_up, right_up, context_menu, select, key_select, balloon_click, other };

enum class TrayAction { none, menu, show, show_balloon_account };

TrayAction tray_action(TrayInput input, bool version4);

}  // namespace brivan
