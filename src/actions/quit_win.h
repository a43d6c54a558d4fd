#pragma once
// Closing the main window and quitting Brivan.
#include <windows.h>

namespace brivan {

struct AppState;

// WM_CLOSE: hide in the tray or quit, by the close-to-tray setting.
void on_close_request();
// Asks first when Zalo sessions run; then ends them all, saves, hides the window
// and closes it once the Zalos are gone (within kEndingLimit).
// Called from the message loop without the state held: the question runs its
// own loop.
void quit_app();
// Everything of quitting after the question: every Zalo is told to end, the
// configuration is written, the window hides and closes once they are gone.
void leave(AppState& state);
// Windows ends the session (sign-out, shutdown, an installer's restart): Brivan
// leaves as quitting does, without asking, and returns once the Zalos have
// ended (kEndingLimit at most), since Windows may end it after that.
void on_end_session(HWND main);
// QUIT_TIMER: closes the window once nothing is ending any more.
void on_quit_timer(AppState& state);

}  // namespace brivan
