#pragma once
// What the shell and Windows tell the main window of themselves: a Zalo window
// flashing its taskbar button, Explorer's taskbar coming back, the computer
// waking from sleep, the end of the Windows session.
#include <windows.h>

#include <optional>

namespace brivan {

// Asks for the shell's notifications (a Zalo window flashing its taskbar button)
// and learns the messages Explorer sends when the taskbar and the window's
// button come back.
void register_shell_messages(HWND main);

// The answer to one of the messages registered above; nothing for any other.
std::optional<LRESULT> on_registered_shell_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// WM_POWERBROADCAST.
LRESULT on_power_event(HWND window, WPARAM event);
// WM_QUERYENDSESSION and WM_ENDSESSION.
LRESULT on_query_end_session();
LRESULT on_end_session_message(HWND window, WPARAM ending);

}  // namespace brivan
