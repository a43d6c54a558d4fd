#pragma once
// Everything the UI thread knows of the accounts and the main window while
// Brivan runs: the portable core plus the windows. It lives in a cell owned by
// the UI thread (see StateCell for the rule by which handlers borrow it). A
// window of its own that comes and goes keeps its own state: the account
// dialog's is bound to its window, the quick switcher's is its one Switcher.
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "avatar/avatar_cache_win.h"
#include "base/unique_handle_win.h"
#include "draw/canvas_win.h"
#include "draw/system_colours_win.h"
#include "state/app_core.h"
#include "state/state_cell.h"
#include "tray/taskbar_badge_win.h"

namespace brivan {

struct AppState : AppCore {
  // Windows destroy themselves; these are not owners.
  HWND main_window = nullptr;
  HWND pane_window = nullptr;
  HWND tooltip = nullptr;
  // The fonts for the current DPI.
  std::unique_ptr<FontSet> fonts;
  // The system's colours while high contrast is on: the surfaces paint with them.
  std::optional<SystemColours> high_contrast;
  AvatarCache avatars;
  TaskbarBadge taskbar_badge;
  // Whether the account shortcuts are registered as hot keys now.
  bool shortcut_keys_held = false;
  // Tells of every change of the foreground window, so that the shortcuts follow it.
  unique_hwineventhook foreground_hook;
  // Tell when a window of an account's Zalo shows or comes forward.
  unique_hwineventhook zalo_show_hook, zalo_foreground_hook;
  // Other programs may not take the foreground while accounts open.
  bool foreground_locked = false;
  // Events for screen readers (an event and a child number of the main window's
  // client object), raised from the message loop with the state free: a reader
  // whose hook runs inside NotifyWinEvent asks the object at once, and the object
  // needs the state.
  std::vector<std::pair<DWORD, long>> untold_events;
};

// The UI thread's cell; empty until start-up has built the state.
StateCell<AppState>& app_state_cell();

// What a busy state means, for every handler: what the user or Windows asked
// for (a command, a close, a paint, a change of size or DPI, saving, quitting,
// the watcher's and the storage thread's results) runs when the state is free,
// through run_with_state; only what tells of a passing moment (a mouse move or
// hover, a reader's or the tooltip's question, a tick of the supervision timer)
// may borrow it and do nothing when it is busy, since the next one of its kind
// comes.

// The state for one handler, or nothing when it is absent or already in use.
inline StateCell<AppState>::Borrow borrow_state() { return app_state_cell().try_borrow(); }

// Runs the work with the state now or, when a handler holds it, as soon as that
// handler lets it go; for work that must not be lost when it finds the state busy.
inline void run_with_state(StateCell<AppState>::Work work) { app_state_cell().run_or_later(std::move(work)); }

// The main window, for owning a menu, a dialog or a message box; null when the
// state is absent or in use.
HWND borrowed_main_window();

// Operations that several parts of the program share; all on the UI thread with
// the state borrowed.
// The window that takes the keyboard while Brivan is in front: the selected
// account's Zalo window, embedded or attached, unless it does not respond.
HWND selected_zalo_window(const AppState& state);
bool app_in_view(const AppState& state);
// Selects the account, scrolls its row into view and, unless the keyboard is
// walking the sidebar, hands the focus on to its Zalo window.
void select_account(AppState& state, std::size_t index, bool focus_zalo = true);
void select_account_by_id(AppState& state, const std::string& id);
void show_main_window(AppState& state);
// Places the content pane right of the sidebar and below the top bar, then the
// hosted Zalo windows with it, and repaints: after every change of the main
// window's size, its DPI or the sidebar's width.
void place_pane(AppState& state);
// Derives the accounts' view again, lays out the sidebar, the top bar and the
// pane, and repaints the main window and the pane.
void repaint(AppState& state);

}  // namespace brivan
