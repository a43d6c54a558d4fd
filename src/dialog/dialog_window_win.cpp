/*
 * Wraps the Win32 calls that a dialog is built from: a white window class, a window placed over
 * its owner, and the controls inside it. The class has to be registered before a window of it is
 * created, and the window must exist before its children.
 */
#include "dialog/dialog_window_win.h"

namespace brivan {

// May be called again for the same name: Windows refuses the second registration and the first,
// with its procedure, stays in force.
void register_white_class(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

HWND create_owned_window(HWND owner, const wchar_t* window_class, const std::wstring& title, DWORD style,
                         int client_width, int client_height, unsigned dpi) {
  RECT outer{0, 0, client_width, client_height};
  // Grows the client area by the frame, so the edges may turn negative and only their differences
  // count. The styles must match those given to CreateWindowExW.
  AdjustWindowRectExForDpi(&outer, style, FALSE, WS_EX_DLGMODALFRAME, dpi);
  RECT owner_rect{};
  GetWindowRect(owner, &owner_rect);
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  const int left = owner_rect.left + (owner_rect.right - owner_rect.left - w) / 2;
  // A third of the spare height goes above: in an owner 900 high, a window of 300 starts 200 down.
  const int top = owner_rect.top + (owner_rect.bottom - owner_rect.top - h) / 3;
  return CreateWindowExW(WS_EX_DLGMODALFRAME, window_class, title.c_str(), style, left, top, w, h, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

HWND create_child(const wchar_t* cls, const std::wstring& text, DWORD style, DWORD ex_style, const Rect& r, int id,
                  HWND parent, HFONT font) {
  // For a child window the menu argument carries the control's id, which WM_COMMAND reports back.
  HWND child = CreateWindowExW(ex_style, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // The control does not own the font, so the caller must keep it alive as long as the control
  // uses it.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return child;
}

}  // namespace brivan
