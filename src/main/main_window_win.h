#pragma once
// The main window (class BrivanMain) and the content pane (class BrivanPane).
#include <windows.h>

namespace brivan {

inline constexpr wchar_t kMainWindowClass[] = L"BrivanMain";
inline constexpr wchar_t kPaneWindowClass[] = L"BrivanPane";
inline constexpr wchar_t kMainWindowTitle[] = L"Brivan \u2013 nhi\u1ec1u t\u00e0i kho\u1ea3n Zalo";

// Registers BrivanMain (with the program's icon in both sizes) and then BrivanPane.
void register_window_classes(HINSTANCE instance, HICON icon, HICON small_icon);

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace brivan
