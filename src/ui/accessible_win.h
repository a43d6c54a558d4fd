#pragma once
// The main window as screen readers and magnifiers see it: an IAccessible object
// handed out for WM_GETOBJECT, whose children are the accounts' list (its rows
// the accounts) and every button and text Brivan paints. It reads the state at
// every question, so it never speaks of a window or an account that is gone.
#include <oleacc.h>
#include <windows.h>

#include "base/com_ptr_win.h"

namespace brivan {

// WM_GETOBJECT of the main window: the object for OBJID_CLIENT, Windows' own
// answer for everything else.
LRESULT on_get_object(HWND window, WPARAM wparam, LPARAM lparam);

// The object the handler hands out (a new one; it holds only the window).
com_ptr<IAccessible> main_window_accessible(HWND window);

}  // namespace brivan
