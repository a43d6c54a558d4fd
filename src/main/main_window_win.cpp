#include "main/main_window_win.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "actions/avatar_commands_win.h"
#include "actions/quit_win.h"
#include "actions/tray_menu_win.h"
#include "draw/canvas_win.h"
#include "main/crash_win.h"
#include "main/shell_events_win.h"
#include "program/app_messages_win.h"
#include "program/log_win.h"
#include "session/rest_rules.h"
#include "session/session_commands_win.h"
#include "session/storage_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/main_layout.h"
#include "state/notifications_win.h"
#include "state/placement_win.h"
#include "state/zalo_focus_win.h"
#include "tray/tray_events.h"
#include "tray/tray_win.h"
#include "ui/command_win.h"
#include "ui/keyboard_win.h"
#include "ui/main_accessible_win.h"
#include "ui/quick_switcher_win.h"
#include "ui/sidebar_drag_win.h"
#include "ui/ui_win.h"
#include "watcher/watcher_win.h"
#include "zalo/hosting_win.h"
#include "zalo/window_id_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {
namespace {

// The main window goes before its children: a Zalo window still hosted (its
// process not yet gone) is given back first, so that it is not destroyed with
// our host or left owned by a window that no longer exists. Only one that
// answers: giving it back waits for its thread.
LRESULT on_destroy(HWND window) {
  delete_tray_icon(window);
  if (auto state = borrow_state()) {
    release_shortcut_keys(*state);
    for (auto& [id, s] : state->sessions) {
      if (s.host_mode != HostMode::Unhosted && answering(s) && IsWindow(to_hwnd(s.window))) release_window(s);
    }
  }
  PostQuitMessage(0);
  return 0;
}

// The attached Zalo window follows every move and resize of the main window.
void follow_main_window() {
  auto state = borrow_state();
  if (state && !state->config.embed) reposition_sessions(*state);
}

LRESULT on_size(WPARAM kind) {
  if (kind == SIZE_MINIMIZED) release_paint_buffer();  // nothing paints until it is restored
  run_with_state([](AppState& state) { place_pane(state); });
  return 0;
}

// Moving or sizing the main window repaints what it uncovers of the Zalo window
// in the pane, which waits for Zalo's thread (as does everything done to a
// window whose input queue is joined to ours): a Zalo that does not answer at
// this moment is set aside before, and placed again once it answers, so Brivan
// never waits on one that has just stopped and is not yet known not to respond.
LRESULT on_window_pos_changing(HWND window, const WINDOWPOS& pos) {
  // Only a real move or size change: Windows and Wine also send the window's
  // own place again, as when it is activated.
  RECT now{};
  GetWindowRect(window, &now);
  const bool moves = !(pos.flags & SWP_NOMOVE) && (pos.x != now.left || pos.y != now.top);
  const bool sizes = !(pos.flags & SWP_NOSIZE) && (pos.cx != now.right - now.left || pos.cy != now.bottom - now.top);
  if (!moves && !sizes) return 0;
  HWND set_aside = set_aside_if_silent(FindWindowExW(window, nullptr, kPaneWindowClass, nullptr));
  if (!set_aside) return 0;
  run_with_state([set_aside](AppState& state) {
    for (auto& [id, s] : state.sessions) {
      if (to_hwnd(s.window) == set_aside) s.placement_skipped = true;
    }
  });
  return 0;
}

// While the user drags the window's edge only the selected Zalo window follows
// each step; the parked ones take the final size once at the end.
LRESULT on_enter_size_move() {
  if (auto state = borrow_state()) state->live_resize = true;
  return 0;
}

LRESULT on_exit_size_move() {
  if (auto state = borrow_state()) {
    state->live_resize = false;
    place_pane(*state);
  }
  return 0;
}

// Coming forward, the main window would take the keyboard itself
// (DefWindowProc's answer) and hand it on once Zalo answers: the embedded Zalo
// that answers at this moment takes it at once instead, so that keys typed
// right after Alt+Tab reach it.
LRESULT on_activate(HWND window, WPARAM wparam, LPARAM lparam) {
  if (auto state = borrow_state()) {
    hold_shortcut_keys(*state);
    if (LOWORD(wparam) != WA_INACTIVE) {
      if (focus_zalo_that_answers(*state)) return 0;
      request_zalo_focus();
    }
  }
  return DefWindowProcW(window, WM_ACTIVATE, wparam, lparam);
}

LRESULT on_set_focus() {
  request_zalo_focus();
  return 0;
}

LRESULT on_paint(HWND window) {
  // A paint that found the state busy is asked for again once it is free.
  if (!paint_main_window(window)) run_with_state([](AppState& state) { repaint(state); });
  return 0;
}

LRESULT on_get_min_max_info(HWND window, LPARAM lparam) {
  const Size min = minimum_window_size(GetDpiForWindow(window));
  auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
  info->ptMinTrackSize = {min.width, min.height};
  return 0;
}

LRESULT on_timer(WPARAM id) {
  if (id == DRAG_SCROLL_TIMER) on_drag_scroll_timer();
  if (id == SAVE_TIMER) run_with_state([](AppState& state) { on_save_timer(state); });
  if (id == QUIT_TIMER) run_with_state([](AppState& state) { on_quit_timer(state); });
  if (id != TICK_TIMER) return 0;
  if (auto state = borrow_state()) {
    run_session_tick(*state);
    std::vector<std::string> running;
    for (const auto& [id, session] : state->sessions) running.push_back(id);
    note_running_accounts(running);
    // Started with Windows before the notification area was ready.
    const auto now = std::chrono::steady_clock::now();
    if (tray_add_due(state->tray, now)) add_tray_icon(state->tray, state->main_window, now);
    // Windows tells of every foreground change at once; Wine tells of none, and
    // Brivan's window hears nothing when another program takes the front from
    // an attached Zalo window, so the tick looks too.
    hold_shortcut_keys(*state);
  }
  return 0;
}

LRESULT on_activate_app() {
  if (auto state = borrow_state()) hold_shortcut_keys(*state);
  return 0;
}

// The ring goes with the focus; the keyboard comes back to the sidebar.
LRESULT on_kill_focus() {
  if (auto state = borrow_state(); state && (state->keyboard_cues || state->key_focus != KeyFocus{})) {
    state->keyboard_cues = false;
    state->key_focus = {};
    repaint(*state);
  }
  return 0;
}

// High contrast was switched, or the system's colours changed: the surfaces
// repaint in the new colours at once, the quick switcher's among them.
void on_colours_changed() {
  run_with_state([](AppState& state) {
    state.high_contrast = high_contrast_colours();
    repaint(state);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) {
          InvalidateRect(window, nullptr, FALSE);
          return TRUE;
        },
        0);
  });
}

LRESULT on_dpi_changed(HWND window, WPARAM wparam, LPARAM lparam) {
  // A DPI of 0 is no DPI: the current one stays, since every length is scaled by it.
  if (const unsigned dpi = LOWORD(wparam)) {
    run_with_state([dpi](AppState& state) {
      state.dpi = dpi;
      state.fonts = std::make_unique<FontSet>(dpi);
      repaint(state);
    });
  }
  // The window takes its new size at once; its layout then follows the fonts.
  const RECT* r = reinterpret_cast<const RECT*>(lparam);
  SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// The watcher found new messages, or a change in which Zalos show no
// conversation list. They are taken from the watcher at once and handled when
// the state is free.
LRESULT on_watcher_events() {
  run_with_state(
      [events = watcher_shared().take_events(), missing = watcher_shared().take_lists_missing()](AppState& state) {
        if (missing) {
          for (const std::string& id : note_lists_missing(state, *missing)) log_line(id + ": Zalo đã đăng nhập lại");
        }
        WindowsNotifications desk(state);
        for (const NewMessageEvent& e : events) {
          on_new_message(state, desk, e.account_id, e.title, e.text, std::chrono::steady_clock::now());
        }
      });
  return 0;
}

// A second copy was started and asks for the window; it may read config.json next.
LRESULT on_show_request() {
  run_with_state([](AppState& state) {
    save_config_now(state);
    if (state.quitting) return;  // the window is about to close
    show_main_window(state);
  });
  return 0;
}

TrayInput tray_input(UINT event) {
  switch (event) {
    case WM_LBUTTONUP: return TrayInput::left_up;
    case WM_RBUTTONUP: return TrayInput::right_up;
    case WM_CONTEXTMENU: return TrayInput::context_menu;
    case NIN_SELECT: return TrayInput::select;
    case NIN_KEYSELECT: return TrayInput::key_select;
    case NIN_BALLOONUSERCLICK: return TrayInput::balloon_click;
    default: return TrayInput::other;
  }
}

// The tray icon: a left click or its keyboard selection shows the window, a
// click on a balloon also selects the balloon's account, a right click opens
// the menu. With version 4 the icon's id comes in the high word and the point
// of the click in wparam; a shell that refused it sends the bare mouse message.
LRESULT on_tray_event(WPARAM wparam, LPARAM lparam) {
  const bool version4 = HIWORD(lparam) == kTrayIconId;
  switch (tray_action(tray_input(LOWORD(lparam)), version4)) {
    case TrayAction::menu: {
      POINT at{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)};
      if (!version4) GetCursorPos(&at);
      run_command(tray_menu(at.x, at.y));
      break;
    }
    case TrayAction::show: run_command(Command::ShowWindow); break;
    case TrayAction::show_balloon_account: run_command(Command::ShowBalloonAccount); break;
    case TrayAction::none: break;
  }
  return 0;
}

}  // namespace

void register_window_classes(HINSTANCE instance, HICON icon, HICON small_icon) {
  WNDCLASSEXW main{};
  main.cbSize = sizeof main;
  // No CS_HREDRAW or CS_VREDRAW: a resize would invalidate the hosted Zalo windows
  // too, and each would be sent its repaint. Layout invalidates what we paint.
  main.style = 0;
  main.lpfnWndProc = main_window_proc;
  main.hInstance = instance;
  main.hIcon = icon;
  main.hIconSm = small_icon;
  main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main.lpszClassName = kMainWindowClass;
  RegisterClassExW(&main);

  WNDCLASSEXW pane{};
  pane.cbSize = sizeof pane;
  pane.lpfnWndProc = pane_window_proc;
  pane.hInstance = instance;
  pane.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  pane.lpszClassName = kPaneWindowClass;
  RegisterClassExW(&pane);
  register_quick_switcher_class(instance);
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (const auto answer = on_registered_shell_message(window, message, wparam, lparam)) return *answer;
  switch (message) {
    case WM_DESTROY: return on_destroy(window);
    case WM_CLOSE: on_close_request(); return 0;
    case WM_QUERYENDSESSION: return on_query_end_session();
    case WM_ENDSESSION: return on_end_session_message(window, wparam);
    case WM_POWERBROADCAST: return on_power_event(window, wparam);
    case WM_WINDOWPOSCHANGING: on_window_pos_changing(window, *reinterpret_cast<WINDOWPOS*>(lparam)); break;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED: follow_main_window(); break;
    case WM_SIZE: return on_size(wparam);
    case WM_ENTERSIZEMOVE: return on_enter_size_move();
    case WM_EXITSIZEMOVE: return on_exit_size_move();
    case WM_ACTIVATE: return on_activate(window, wparam, lparam);
    case WM_SETFOCUS: return on_set_focus();
    case WM_KILLFOCUS: return on_kill_focus();
    case WM_ACTIVATEAPP: return on_activate_app();
    case WM_HOTKEY: on_hot_key(wparam); return 0;
    case WM_KEYDOWN:
      if (on_sidebar_key(window, wparam)) return 0;
      break;
    case WM_CONTEXTMENU:
      if (lparam == -1) {
        on_keyboard_context_menu(window);
        return 0;
      }
      break;
    case WM_PAINT: return on_paint(window);
    case WM_GETOBJECT: return on_get_object(window, wparam, lparam);
    case WM_ERASEBKGND: return 1;  // the paint covers the whole client area
    case WM_GETMINMAXINFO: return on_get_min_max_info(window, lparam);
    case WM_SETCURSOR: return on_main_set_cursor(window, wparam, lparam);
    case WM_TIMER: return on_timer(wparam);
    case WM_MOUSEMOVE:
      if (!on_drag_mouse_move(window, lparam)) on_main_mouse_move(window, lparam);
      return 0;
    case WM_MOUSELEAVE: on_main_mouse_leave(); return 0;
    case WM_LBUTTONDOWN: on_main_button_down(window, lparam); return 0;
    case WM_LBUTTONUP:
      if (!on_drag_button_up(window)) on_main_button_up(window, false, lparam);
      return 0;
    case WM_CAPTURECHANGED: cancel_drag(window); return 0;
    case WM_RBUTTONUP: on_main_button_up(window, true, lparam); return 0;
    case WM_MOUSEWHEEL: on_main_wheel(window, wparam, lparam); return 0;
    case WM_DPICHANGED: return on_dpi_changed(window, wparam, lparam);
    case WM_SETTINGCHANGE:
      // Windows tells of many settings this way; only high contrast is ours.
      if (wparam == SPI_SETHIGHCONTRAST) on_colours_changed();
      break;
    case WM_SYSCOLORCHANGE: on_colours_changed(); break;
    case WM_APP_TRAY: return on_tray_event(wparam, lparam);
    case WM_APP_AVATAR_IMPORTED: return on_avatar_imported(lparam);
    case WM_APP_WATCHER: return on_watcher_events();
    case WM_APP_STORAGE: return on_storage_results();
    case WM_APP_SHOW_MAIN: return on_show_request();
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brivan
