#include "state/app_state_win.h"

#include <algorithm>

#include "base/ui_tasks_win.h"
#include "base/unique_handle_win.h"
#include "draw/draw_kit.h"
#include "state/accessible_tree.h"
#include "state/main_layout.h"
#include "state/notifications_win.h"
#include "state/placement.h"
#include "state/window_layout.h"
#include "state/zalo_focus_win.h"
#include "store/app_messages_win.h"
#include "store/config_store_win.h"
#include "store/data_dir_win.h"
#include "store/log_win.h"
#include "zalo/hosting_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {
namespace {

// The layout step of our own surfaces, measuring texts as the paints will draw
// them. A minimised window keeps its last layout: nothing of it is shown or
// clicked meanwhile, and its scroll stays where the user left it.
void lay_out_surfaces(AppState& state) {
  if (!state.fonts || IsIconic(state.main_window)) return;
  RECT client{}, pane{};
  GetClientRect(state.main_window, &client);
  GetClientRect(state.pane_window, &pane);
  const unique_hdc dc(CreateCompatibleDC(nullptr));
  GdiCanvas canvas(dc.get(), *state.fonts);
  Painter p{canvas, state.dpi};
  lay_out_main_window(p, state, client.right, client.bottom);
  lay_out_pane(p, state, pane.right, pane.bottom);
}

// A Zalo window's answer to its probe, delivered on Brivan's thread by its
// message loop.
void on_window_answer(HWND window) {
  run_with_state([window](AppState& state) {
    if (note_probe_answered(state, to_window_id(window))) reposition_sessions(state, to_window_id(window));
  });
}

// Tells screen readers what changed in the view since they were last told: the
// selection (and the focus, when the main window has the keyboard), a row's
// name, its status or unread number.
void announce_view_changes(AppState& state) {
  const bool keyboard_here = GetFocus() == state.main_window;
  for (const AccessibleChange& c : accessible_changes(state.announced, state.view, state.accessible_ids)) {
    switch (c.kind) {
      case AccessibleChange::Kind::Selection:
        tell_readers(state, EVENT_OBJECT_SELECTION, c.id);
        if (keyboard_here) tell_readers(state, EVENT_OBJECT_FOCUS, c.id);
        break;
      case AccessibleChange::Kind::Name: tell_readers(state, EVENT_OBJECT_NAMECHANGE, c.id); break;
      case AccessibleChange::Kind::Value: tell_readers(state, EVENT_OBJECT_VALUECHANGE, c.id); break;
    }
  }
  state.announced = state.view;
}

}  // namespace

void probe_window(HWND window) { queue_probe(window, on_window_answer); }

StateCell<AppState>& app_state_cell() {
  thread_local StateCell<AppState> cell;
  return cell;
}

HWND selected_zalo_window(const AppState& state) {
  const auto id = selected_account_id(state);
  const auto it = id ? state.sessions.find(*id) : state.sessions.end();
  // A focus move waits for the window's thread, so it first asks that thread a
  // probe of its own and moves on the answer (state/zalo_focus_win). A window
  // whose tick probe is still out takes the focus then too: were it refused,
  // a request made while the tick's answer is on its way would be lost.
  if (!state.config.embed || it == state.sessions.end() || !it->second.window || it->second.not_responding) {
    return nullptr;
  }
  return to_hwnd(it->second.window);
}

bool app_in_view(const AppState& state) {
  HWND main = state.main_window;
  if (state.hidden_in_tray || !IsWindowVisible(main) || IsIconic(main)) return false;
  HWND foreground = GetForegroundWindow();
  if (foreground == main) return true;
  const auto id = selected_account_id(state);
  if (!id) return false;
  const auto it = state.sessions.find(*id);
  if (it == state.sessions.end()) return false;
  // In attached mode the Zalo window itself is in front.
  DWORD pid = 0;
  GetWindowThreadProcessId(foreground, &pid);
  return is_zalo_process(it->second, pid);
}

void select_account(AppState& state, std::size_t index, bool focus_zalo) {
  HWND was_selected = selected_zalo_window(state);
  const std::optional<bool> changed = note_selection(state, index);
  if (!changed) return;
  if (*changed) unfocus_hosted_window(was_selected);
  config_changed(state);
  reposition_sessions(state);
  WindowsNotifications sink(state);
  update_tray_tooltip(state, sink);
  repaint(state);
  if (focus_zalo) request_zalo_focus();
}

void select_account_by_id(AppState& state, const std::string& id) {
  const auto index = account_index(state.config.accounts, id);
  if (!index) return;
  select_account(state, *index);
}

void show_main_window(AppState& state) {
  state.hidden_in_tray = false;
  ShowWindow(state.main_window, SW_SHOW);
  if (IsIconic(state.main_window)) ShowWindow(state.main_window, SW_RESTORE);
  SetForegroundWindow(state.main_window);
  // The restore's WM_SIZE came while this handler held the state and was skipped.
  layout(state);
}

void reposition_sessions(AppState& state, WindowId answered) {
  const bool embed = state.config.embed;
  const auto now = std::chrono::steady_clock::now();
  // An answer places only the window that gave it: the others wait for theirs.
  for (const WindowPlacement& p : plan_placements(state, answered)) {
    HWND window = to_hwnd(p.window);
    if (!p.asynchronous && !answered) {
      if (place_on_answer(state, p.window, now)) probe_window(window);
    } else if (p.placement == Placement::Show) {
      show_hosted_window(window, embed, state.pane_window, state.main_window, p.asynchronous);
    } else {
      park_hosted_window(window, embed, state.pane_window, p.asynchronous);
    }
  }
  send_probes();
  hide_unanswering_windows(state);
}

void hide_unanswering_windows(const AppState& state) {
  if (!state.config.embed) return;
  for (const auto& [id, session] : state.sessions) {
    if (!session.window || !session.not_responding) continue;
    hide_host(to_hwnd(session.window));
  }
}

HWND borrowed_main_window() {
  auto state = borrow_state();
  return state ? state->main_window : nullptr;
}

void layout(AppState& state) {
  RECT client{};
  GetClientRect(state.main_window, &client);
  const auto r = laid_out_pane(client.right, client.bottom, IsIconic(state.main_window), state.dpi,
                               state.config.sidebar_collapsed);
  if (!r) return;
  // Even a move to where the pane is already goes past the embedded windows in
  // it, and under Wine waits for a Zalo that is busy: only a real change moves it.
  RECT now{};
  GetWindowRect(state.pane_window, &now);
  MapWindowPoints(nullptr, state.main_window, reinterpret_cast<POINT*>(&now), 2);
  if (now.left != r->x || now.top != r->y || now.right - now.left != r->width || now.bottom - now.top != r->height) {
    SetWindowPos(state.pane_window, nullptr, r->x, r->y, r->width, r->height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  reposition_sessions(state);
  repaint(state);
}

void config_changed(AppState& state) {
  if (note_config_change(state.saving)) {
    SetTimer(state.main_window, SAVE_TIMER, static_cast<UINT>(kSaveDelay.count()), nullptr);
  }
}

namespace {

// Writes config.json, unless it could not be read at start; a failure keeps the
// change pending and has the timer try again. `wait_to_retry`: for the writes
// that must happen now (quitting, the end of the Windows session), the retry
// comes after 200 ms here.
bool write_config(AppState& state, bool wait_to_retry) {
  if (state.config_unreadable) return false;
  std::optional<std::string> failure = save_config(state.config);
  if (failure && wait_to_retry) {
    Sleep(static_cast<DWORD>(kSaveRetryDelay.count()));
    failure = save_config(state.config);
    if (failure) note_save_result(state.saving, failure);  // the first try counts too
  }
  // Brivan's own write is no edit by somebody else.
  if (!failure) state.config_stamp = config_file_stamp(data_dir());
  const SaveOutcome outcome = note_save_result(state.saving, failure);
  if (outcome.log) log_line(*outcome.log);
  if (outcome.retry_in) SetTimer(state.main_window, SAVE_TIMER, static_cast<UINT>(outcome.retry_in->count()), nullptr);
  return !failure;
}

}  // namespace

bool save_config_now(AppState& state) {
  take_save_now(state.saving);
  return write_config(state, true);
}

void on_save_timer(AppState& state) {
  KillTimer(state.main_window, SAVE_TIMER);
  if (take_timed_save(state.saving)) write_config(state, false);
}

void tell_readers(AppState& state, DWORD event, long id) {
  if (state.untold_events.empty()) post_ui_task(raise_untold_events);
  state.untold_events.emplace_back(event, id);
}

void raise_untold_events() {
  HWND main = nullptr;
  std::vector<std::pair<DWORD, long>> events;
  if (auto state = borrow_state()) {
    main = state->main_window;
    events = std::exchange(state->untold_events, {});
  } else {
    // Busy: the handler that holds the state posts nothing more; try again
    // from the loop once it is free.
    run_with_state([](AppState&) { post_ui_task(raise_untold_events); });
    return;
  }
  for (const auto& [event, id] : events) NotifyWinEvent(event, main, OBJID_CLIENT, id);
}

void repaint(AppState& state) {
  refresh_view(state, std::chrono::steady_clock::now());
  lay_out_surfaces(state);
  announce_view_changes(state);
  InvalidateRect(state.main_window, nullptr, FALSE);
  InvalidateRect(state.pane_window, nullptr, FALSE);
}

}  // namespace brivan
