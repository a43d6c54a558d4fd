#pragma once
// The main window's accessible object: the accounts' list and every button and
// text the sidebar, the top bar and the pane paint.
#include <windows.h>

#include "ui/accessible_win.h"

namespace brivan {

// WM_GETOBJECT of the main window.
LRESULT on_get_object(HWND window, WPARAM wparam, LPARAM lparam);

// The object the handler hands out (a new one; it holds only the window).
com_ptr<IAccessible> main_window_accessible(HWND window);

}  // namespace brivan
