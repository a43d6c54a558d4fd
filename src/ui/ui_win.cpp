#include "ui/ui_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include "actions/account_menu_win.h"
#include "base/wide_win.h"
#include "draw/canvas_win.h"
#include "state/app_state_win.h"
#include "state/zalo_focus_win.h"
#include "ui/command_win.h"
#include "ui/content_pane.h"
#include "ui/sidebar.h"
#include "ui/sidebar_input.h"
#include "zalo/hosting_win.h"

namespace brivan {
namespace {

// The window and uId 1 together name the tool, and hide_tooltip uses the same pair. Text and
// position are set before the tip is activated, so it does not come up with the old ones.
void show_tooltip(const AppState& state, const Tooltip& tip) {
  if (!state.tooltip) return;
  POINT at{tip.x, tip.y};
  ClientToScreen(state.main_window, &at);
  // A named copy, because lpszText points into it while the messages are sent.
  std::wstring text = to_wide(tip.text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = state.main_window;
  tool.uId = 1;
  tool.lpszText = text.data();
  SendMessageW(state.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(state.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(state.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// A left click on a row selects its account; a button runs its command, for the
// account it was laid out for when it is one of an account's.
void click(AppState& state, const HitTarget& target) {
  if (target.kind == HitTarget::Kind::Button) {
    run_command(state, target.button, target.account);
    return;
  }
  if (target.kind != HitTarget::Kind::AccountRow || target.row >= state.config.accounts.size()) return;
  const std::string id = state.config.accounts[static_cast<std::size_t>(target.row)].id;
  run_command(state, Command::Select, id);
}

bool paint_pane(HWND window) {
  return paint_double_buffered(window, [&](HDC dc, int, int) {
    auto state = borrow_state();
    if (!state) return false;
    GdiCanvas gdi(dc, *state->fonts);
    HighContrastCanvas canvas(gdi, state->high_contrast);
    Painter p{canvas, state->dpi};
    paint_pane(p, *state);
    return true;
  });
}

LRESULT on_pane_mouse_move(HWND window, LPARAM lparam) {
  // The request for WM_MOUSELEAVE is used up when that message comes, so it is made again on each
  // move; on_main_mouse_move does the same.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  auto state = borrow_state();
  if (!state) return 0;
  const HitTarget t = hit_test(state->pane_hit_regions, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
  if (!(t == state->pane_hover)) {
    state->pane_hover = t;
    InvalidateRect(window, nullptr, FALSE);
  }
  return 0;
}

LRESULT on_pane_mouse_leave(HWND window) {
  auto state = borrow_state();
  if (state && state->pane_hover) {
    state->pane_hover = {};
    InvalidateRect(window, nullptr, FALSE);
  }
  return 0;
}

LRESULT on_pane_button_up(LPARAM lparam) {
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  run_with_state([at](AppState& state) { click(state, hit_test(state.pane_hit_regions, at.x, at.y)); });
  return 0;
}

}  // namespace

void hide_tooltip(const AppState& state) {
  if (!state.tooltip) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = state.main_window;
  tool.uId = 1;
  SendMessageW(state.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

bool paint_main_window(HWND window) {
  return paint_double_buffered(window, [&](HDC dc, int, int) {
    auto state = borrow_state();
    if (!state) return false;
    GdiCanvas gdi(dc, *state->fonts, &state->avatars);
    HighContrastCanvas canvas(gdi, state->high_contrast);
    Painter p{canvas, state->dpi};
    paint_sidebar(p, *state);
    paint_top_bar(p, *state);
    gdi.finish();
    return true;
  });
}

LRESULT CALLBACK pane_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      // A paint that found the state busy is asked for again once it is free.
      if (!paint_pane(window)) run_with_state([](AppState& state) { repaint(state); });
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == window && LOWORD(lparam) == HTCLIENT) {
        auto state = borrow_state();
        if (state && state->pane_hover) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_MOUSEACTIVATE: request_zalo_focus(); return MA_ACTIVATE;
    case WM_MOUSEMOVE: return on_pane_mouse_move(window, lparam);
    case WM_MOUSELEAVE: return on_pane_mouse_leave(window);
    case WM_LBUTTONUP: return on_pane_button_up(lparam);
    case WM_PARENTNOTIFY:
      // A click inside the embedded Zalo window reaches us only this way.
      switch (LOWORD(wparam)) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case 0x0246:  // WM_POINTERDOWN
          focus_clicked_zalo(window);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT on_main_set_cursor(HWND window, WPARAM wparam, LPARAM lparam) {
  if (reinterpret_cast<HWND>(wparam) == window && LOWORD(lparam) == HTCLIENT) {
    auto state = borrow_state();
    if (state && state->hover) {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    }
  }
  return DefWindowProcW(window, WM_SETCURSOR, wparam, lparam);
}

void on_main_mouse_move(HWND window, LPARAM lparam) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  auto state = borrow_state();
  if (!state) return;
  const HoverChange change = on_mouse_move(*state, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), state->dpi);
  // Within the same target the tooltip stays as it is. A new target without a text hides the old
  // one.
  if (!change.changed) return;
  InvalidateRect(window, nullptr, FALSE);
  if (change.tooltip) {
    show_tooltip(*state, *change.tooltip);
  } else {
    hide_tooltip(*state);
  }
}

void on_main_mouse_leave() {
  auto state = borrow_state();
  if (!state) return;
  hide_tooltip(*state);
  if (state->hover) {
    state->hover = {};
    InvalidateRect(state->main_window, nullptr, FALSE);
  }
}

void on_main_button_up(HWND window, bool right, LPARAM lparam) {
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const auto mouse_is_back = [](AppState& state) {
    hide_tooltip(state);
    // No focus ring, and Enter acts on the sidebar again.
    state.keyboard_cues = false;
    state.key_focus = {};
  };
  if (!right) {
    run_with_state([at, mouse_is_back](AppState& state) {
      mouse_is_back(state);
      click(state, hit_test(state.hit_regions, at.x, at.y));
    });
    return;
  }
  // The account menu runs its own loop, without the state held.
  HitTarget hit;
  if (auto state = borrow_state()) {
    mouse_is_back(*state);
    hit = hit_test(state->hit_regions, at.x, at.y);
  }
  if (hit.kind == HitTarget::Kind::AccountRow) {
    ClientToScreen(window, &at);
    if (const auto chosen = account_menu(static_cast<std::size_t>(hit.row), at.x, at.y)) {
      run_command(chosen->command, chosen->account_id);
    }
  }
}

void on_main_wheel(HWND window, WPARAM wparam, LPARAM lparam) {
  // Unlike the other mouse messages here, a wheel message carries screen coordinates, while
  // on_wheel compares the point with the list in client ones.
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ScreenToClient(window, &point);
  auto state = borrow_state();
  if (state && on_wheel(*state, GET_WHEEL_DELTA_WPARAM(wparam), point.x, point.y)) repaint(*state);
}

}  // namespace brivan
