#pragma once
// The main window's private messages and its timer. Their senders live in
// several parts of the program (the tray icon, the watcher thread, hosting), so
// the numbers are kept together here, where none of them can collide.
#include <windows.h>

namespace brivan {

inline constexpr UINT WM_APP_TRAY = WM_APP + 10;
inline constexpr UINT WM_APP_WATCHER = WM_APP + 11;
// From a second copy of Brivan: show yourself, as the tray's "Mở Brivan" does.
inline constexpr UINT WM_APP_SHOW_MAIN = WM_APP + 12;
inline constexpr UINT WM_APP_FOCUS_ZALO = WM_APP + 20;

inline constexpr UINT_PTR TICK_TIMER = 1;
inline constexpr UINT kTickMilliseconds = 400;
// While a sidebar row is dragged near the list's edge, the list scrolls a row a step.
inline constexpr UINT_PTR DRAG_SCROLL_TIMER = 2;
inline constexpr UINT kDragScrollMilliseconds = 120;

}  // namespace brivan
