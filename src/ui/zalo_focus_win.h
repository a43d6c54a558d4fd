#pragma once
// Handing the keyboard focus to the selected account's embedded Zalo window. A
// focus move waits for the threads of both the window losing the focus and the
// one gaining it, so each is asked first and the focus moves on the answers.
#include <windows.h>

namespace brivan {

// WM_APP_FOCUS_ZALO: the focus goes on to the selected Zalo window while the main
// window is in front and takes input. Returns at once.
LRESULT on_focus_zalo(HWND main);

}  // namespace brivan
