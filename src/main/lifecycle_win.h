#pragma once
// Closing the main window and quitting Brivan.
namespace brivan {

// WM_CLOSE: hide in the tray or quit, by the close-to-tray setting.
void on_close_request();
// Asks first when Zalo sessions run; then ends them all, saves and closes.
// Called without the state held: the question runs its own loop.
void quit_app();

}  // namespace brivan
