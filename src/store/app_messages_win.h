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
// Quit Brivan, as the tray's "Thoát Brivan" does; posted, so that its question
// runs from the message loop and never inside another handler's work.
inline constexpr UINT WM_APP_QUIT = WM_APP + 13;
// Commands that open a window of their own wait for this, to run from the
// message loop without the state held.
inline constexpr UINT WM_APP_COMMAND = WM_APP + 14;
// A picture import that ran on a thread of its own has ended; lParam owns its result.
inline constexpr UINT WM_APP_AVATAR_IMPORTED = WM_APP + 15;
// The storage thread has results: folders measured, caches cleared.
inline constexpr UINT WM_APP_STORAGE = WM_APP + 16;
// Screen readers are to be told of changes (AppState::untold_events).
inline constexpr UINT WM_APP_TELL_READERS = WM_APP + 17;
inline constexpr UINT WM_APP_FOCUS_ZALO = WM_APP + 20;

inline constexpr UINT_PTR TICK_TIMER = 1;
inline constexpr UINT kTickMilliseconds = 400;
// While a sidebar row is dragged near the list's edge, the list scrolls a row a step.
inline constexpr UINT_PTR DRAG_SCROLL_TIMER = 2;
inline constexpr UINT kDragScrollMilliseconds = 120;
// Writes config.json a second after the first change that is not yet on disk.
inline constexpr UINT_PTR SAVE_TIMER = 3;
// While quitting: looks whether the Zalos have ended.
inline constexpr UINT_PTR QUIT_TIMER = 4;
inline constexpr UINT kQuitCheckMilliseconds = 100;

}  // namespace brivan
