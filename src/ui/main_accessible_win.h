#pragma once
// The main window's accessible object: the accounts' list and every button and
// text the sidebar, the top bar and the pane paint.
#include <windows.h>

#include "ui/accessible_win.h"

namespace brivan {

// WM_GETOBJECT of the main window.
LRESULT on_get_object(HWND window, WPARAM wparam, LPARAM lparam);

// What the handler's object reads the window from (it holds only the window).
std::shared_ptr<AccessibleSource> main_window_source(HWND window);

}  // namespace brivan
