#include "state/app_state_win.h"

#include "base/unique_handle_win.h"
#include "draw/draw_kit.h"
#include "state/config_saving_win.h"
#include "state/main_layout.h"
#include "state/notifications_win.h"
#include "state/placement_win.h"
#include "state/reader_events_win.h"
#include "state/window_layout.h"
#include "state/zalo_focus_win.h"
#include "zalo/hosting_win.h"
#include "zalo/window_id_win.h"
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

}  // namespace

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
  if (it == state.sessions.end() || !it->second.window || it->second.not_responding) {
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
  const std::optional<bool> changed = note_selection(state, index);
  if (!changed) return;
  config_changed(state);
  reposition_sessions(state);
  WindowsNotifications desk(state);
  update_tray_tooltip(state, desk);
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
  place_pane(state);
}

HWND borrowed_main_window() {
  auto state = borrow_state();
  return state ? state->main_window : nullptr;
}

void place_pane(AppState& state) {
  RECT client{};
  GetClientRect(state.main_window, &client);
  const auto r =
      pane_rect(client.right, client.bottom, IsIconic(state.main_window), state.dpi, state.config.sidebar_collapsed);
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

void repaint(AppState& state) {
  refresh_view(state, std::chrono::steady_clock::now());
  lay_out_surfaces(state);
  announce_view_changes(state);
  InvalidateRect(state.main_window, nullptr, FALSE);
  InvalidateRect(state.pane_window, nullptr, FALSE);
}

}  // namespace brivan
