#include "ui/sidebar_drag_win.h"

#include <windowsx.h>

#include "program/app_messages_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/sidebar_drag.h"
#include "store/accounts.h"
#include "ui/ui_win.h"

namespace brivan {

void on_main_button_down(HWND window, LPARAM lparam) {
  auto state = borrow_state();
  if (!state) return;
  const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  const HitTarget hit = hit_test(state->hit_regions, x, y);
  if (hit.kind != HitTarget::Kind::AccountRow) return;
  begin_row_drag(*state, static_cast<std::size_t>(hit.row), x, y);
  SetCapture(window);
}

bool on_drag_mouse_move(HWND window, LPARAM lparam) {
  bool left_window = false;
  {
    auto state = borrow_state();
    if (!state || !state->drag) return false;
    const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
    RECT client{};
    GetClientRect(window, &client);
    left_window = state->drag->dragging && !PtInRect(&client, POINT{x, y});
    if (!left_window) {
      const bool started = !state->drag->dragging;
      if (!move_row_drag(*state, x, y)) return true;
      if (started) {
        hide_tooltip(*state);
        // Escape must reach this window, wherever the keyboard focus was.
        SetFocus(window);
        SetTimer(window, DRAG_SCROLL_TIMER, kDragScrollMilliseconds, nullptr);
      }
      repaint(*state);  // the rows take their places for the pointer
    }
  }
  // Leaving the window gives the drag up.
  if (left_window) cancel_drag(window);
  return true;
}

bool on_drag_button_up(HWND window) {
  DragEnd end;
  {
    auto state = borrow_state();
    if (!state || !state->drag) return false;
    const std::size_t from = state->drag->from;
    end = finish_row_drag(*state);
    if (end.to) {
      move_account(state->config.accounts, from, *end.to);
      config_changed(*state);
    }
    if (end.dragged) repaint(*state);
  }
  KillTimer(window, DRAG_SCROLL_TIMER);
  ReleaseCapture();
  // False for a press that did not become a drag, so the caller can treat it as a click.
  return end.dragged;
}

void on_drag_scroll_timer() {
  auto state = borrow_state();
  if (!state) return;
  const int step = drag_scroll_step(*state);
  if (step == 0) return;
  // The layout keeps the scroll within the list.
  state->scroll = static_cast<unsigned>(std::max(0, static_cast<int>(state->scroll) + step));
  repaint(*state);
}

bool cancel_drag(HWND window) {
  bool ended = false;
  if (auto state = borrow_state(); state && state->drag) {
    ended = true;
    cancel_row_drag(*state);
    repaint(*state);
  }
  KillTimer(window, DRAG_SCROLL_TIMER);
  // After a lost capture another window may hold it, and must keep it.
  if (GetCapture() == window) ReleaseCapture();
  return ended;
}

}  // namespace brivan
