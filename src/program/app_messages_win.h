#pragma once
// The main window's private messages and its timers. Their senders live in
// several parts of the program (the tray icon, the watcher and storage threads,
// a second copy of Brivan), so the numbers are kept together here, where none of
// them can collide. Work the UI thread runs later is posted as a task
// (base/ui_tasks_win), not as a message of its own.
#include <windows.h>

namespace brivan {

inline constexpr UINT WM_APP_TRAY = WM_APP + 10;
inline constexpr UINT WM_APP_WATCHER = WM_APP + 11;
// From a second copy of Brivan: show yourself, as the tray's "Mở Brivan" does.
inline constexpr UINT WM_APP_SHOW_MAIN = WM_APP + 12;
// A picture import that ran on a thread of its own has ended; lParam owns its result.
inline constexpr UINT WM_APP_AVATAR_IMPORTED = WM_APP + 15;
// The storage thread has results: folders measured, caches cleared.
inline constexpr UINT WM_APP_STORAGE = WM_APP + 16;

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
