#pragma once
// The tray icon's events and menu, closing the main window, and quitting.
#include <windows.h>

namespace brivan {

void on_tray_callback(WPARAM wparam, LPARAM lparam);
// WM_CLOSE: hide in the tray or quit, by the close-to-tray setting.
void on_close_request();
// Asks first when Zalo sessions run; then ends them all, saves and closes.
void quit_app();

}  // namespace brivan
