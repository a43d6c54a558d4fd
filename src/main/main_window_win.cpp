#include "main/main_window_win.h"

namespace brivan {
namespace {

LRESULT on_destroy() {
  PostQuitMessage(0);
  return 0;
}

// A plain background until the sidebar and pane draw themselves.
LRESULT on_paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

void register_window_classes(HINSTANCE instance, HICON icon) {
  WNDCLASSEXW main{};
  main.cbSize = sizeof main;
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.lpfnWndProc = main_window_proc;
  main.hInstance = instance;
  main.hIcon = icon;
  main.hIconSm = icon;
  main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main.lpszClassName = kMainWindowClass;
  RegisterClassExW(&main);

  WNDCLASSEXW pane{};
  pane.cbSize = sizeof pane;
  pane.lpfnWndProc = DefWindowProcW;
  pane.hInstance = instance;
  pane.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  pane.lpszClassName = kPaneWindowClass;
  RegisterClassExW(&pane);
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY: return on_destroy();
    case WM_ERASEBKGND: return 1;  // the paint covers the whole client area
    case WM_PAINT: return on_paint(window);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brivan
