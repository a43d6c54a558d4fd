#pragma once
// Everything the UI thread knows while Brivan runs: the portable core plus the
// windows. It lives in a cell owned by the UI thread (see StateCell for the rule
// by which handlers borrow it).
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
  // Events for screen readers (an event and a child number of the main window's
  // client object), raised from the message loop with the state free: a reader
  // whose hook runs inside NotifyWinEvent asks the object at once, and the object
  // needs the state.
  std::vector<std::pair<DWORD, long>> untold_events;
};

// The UI thread's cell; empty until start-up has built the state.
StateCell<AppState>& app_state_cell();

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
// The window that may receive the keyboard focus: the selected account's, in
// embedded mode only, unless it does not respond.
HWND selected_zalo_window(const AppState& state);
bool app_in_view(const AppState& state);
// Selects the account, scrolls its row into view and, unless the keyboard is
// walking the sidebar, hands the focus on to its Zalo window.
void select_account(AppState& state, std::size_t index, bool focus_zalo = true);
void select_account_by_id(AppState& state, const std::string& id);
void show_main_window(AppState& state);
// Shows the selected account's Zalo window in the pane and parks the others. A
// placement that waits for a window's thread is made when that window next
// answers (`answered`, from the answer's handler), so that no busy Zalo holds
// Brivan up; a window that does not answer is placed without waiting, or not at all.
void reposition_sessions(AppState& state, WindowId answered = 0);
// Hides the host of every embedded window that does not respond, so that no
// repaint or resize of the main window waits for it; placing it when it answers
// again shows the host.
void hide_unanswering_windows(const AppState& state);
// Probes the window's thread without waiting, once send_probes sends what is
// queued: the answer, through the message loop, marks the
// session's window as answering (note_probe_answered) and places it if a
// placement passed it by.
void probe_window(HWND window);
// Places the content pane right of the sidebar and below the top bar, then the
// hosted Zalo window with it.
void layout(AppState& state);
// Derives the accounts' view again, lays out the sidebar, the top bar and the
// pane, and repaints the main window and the pane.
void repaint(AppState& state);

// Has screen readers told of the event on the main window's child `id` from the
// message loop, once the state is free: a reader's hook may ask the object
// during NotifyWinEvent, and the object reads the state. raise_untold_events is
// that task.
void tell_readers(AppState& state, DWORD event, long id);
void raise_untold_events();

// The configuration changed: config.json follows within a second.
void config_changed(AppState& state);
// Writes the configuration now, changed or not, and nothing waits any longer:
// before quitting, at the end of the Windows session, and before another
// program may read the file. False when config.json was not written.
bool save_config_now(AppState& state);
// SAVE_TIMER fired.
void on_save_timer(AppState& state);

}  // namespace brivan
