#pragma once
// The pieces Brivan's own small windows over the main window share (the
// account dialog, the progress of a move): a white window class, a frame
// placed a third of the way down its owner, and child controls in one font.
#include <windows.h>

#include <string>

#include "base/geometry.h"

namespace brivan {

// Registers the class once; a later call finds it registered, which is fine.
void register_white_class(const wchar_t* name, WNDPROC proc);

// A modal frame (WS_EX_DLGMODALFRAME) of `style` around a client area of the
// given size, centred across the owner a third of the way down.
HWND create_owned_window(HWND owner, const wchar_t* window_class, const std::wstring& title, DWORD style,
                         int client_width, int client_height, unsigned dpi);

HWND create_child(const wchar_t* cls, const std::wstring& text, DWORD style, DWORD ex_style, const Rect& r, int id,
                  HWND parent, HFONT font);

}  // namespace brivan
