#include "main/main_window_win.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "actions/avatar_commands_win.h"
#include "actions/quit_win.h"
#include "actions/tray_menu_win.h"
#include "draw/canvas_win.h"
#include "main/crash_win.h"
#include "session/session_commands_win.h"
#include "session/storage_commands_win.h"
#include "state/app_state_win.h"
#include "state/main_layout.h"
#include "state/notifications_win.h"
#include "state/zalo_focus_win.h"
#include "store/app_messages_win.h"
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

// Registered message ids; 0 until registered. Only the UI thread reads them.
thread_local UINT wm_shellhook = 0;
thread_local UINT wm_taskbar_created = 0;
thread_local UINT wm_taskbar_button_created = 0;

// A Zalo window asked the taskbar to flash: remember when, so the tick can treat
// it as a new message if the watcher does not report one.
void record_flash(HWND flashing) {
  auto state = borrow_state();
  if (!state || !flashing || flashing == state->main_window) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(flashing, &pid);
  for (auto& [id, session] : state->sessions) {
    const auto pids = zalo_process_ids(session);
    if (to_hwnd(session.window) != flashing && std::find(pids.begin(), pids.end(), pid) == pids.end()) continue;
    if (selected_account_id(*state) == id && app_in_view(*state)) return;
    if (state->unread_accounts.count(id) || state->flash_pending_since.count(id)) return;
    state->flash_pending_since[id] = std::chrono::steady_clock::now();
    watcher_shared().wake(id);  // the watcher may name the conversation before the fallback
    return;
  }
}

LRESULT on_shell_hook(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == HSHELL_FLASH) record_flash(reinterpret_cast<HWND>(lparam));
  return 0;
}

// The icon (when it is gone, or may be), its tooltip and the taskbar's number
// put back; quitting took the icon away for good.
void put_back_in_shell(HWND window, bool icon_gone) {
  auto state = borrow_state();
  if (!state || state->quitting) return;
  if (icon_gone) state->tray.shown = false;
  add_tray_icon(state->tray, window, std::chrono::steady_clock::now());
  WindowsNotifications sink(*state);
  update_tray_tooltip(*state, sink);
  state->taskbar_badge.reapply(window);
}

// Explorer restarted: its new notification area holds no icon of ours.
LRESULT on_taskbar_created(HWND window) {
  put_back_in_shell(window, true);
  return 0;
}

// Back from sleep: the tick looks at once (a Zalo may have ended meanwhile, and
// the next tick may be seconds away), and the icon is put back should the shell
// have lost it.
LRESULT on_power_event(HWND window, WPARAM event) {
  if (event != PBT_APMRESUMEAUTOMATIC) return TRUE;
  if (auto state = borrow_state(); state && !state->quitting) run_session_tick(*state);
  put_back_in_shell(window, false);
  return TRUE;
}

LRESULT on_taskbar_button_created(HWND window) {
  if (auto state = borrow_state()) state->taskbar_badge.reapply(window);
  return 0;
}

LRESULT on_destroy(HWND window) {
  delete_tray_icon(window);
  if (auto state = borrow_state()) release_shortcut_keys(*state);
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
  run_with_state([](AppState& state) { layout(state); });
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
    layout(*state);
  }
  return 0;
}

void on_activate(WPARAM wparam) {
  auto state = borrow_state();
  if (!state) return;
  hold_shortcut_keys(*state);
  if (LOWORD(wparam) != WA_INACTIVE) {
    request_zalo_focus();
  } else {
    unfocus_hosted_window(selected_zalo_window(*state));
  }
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

// What a restart after a crash reopens, kept ready for the crash handler.
void remember_running_accounts(const AppState& state) {
  static std::vector<std::string> last;
  std::vector<std::string> ids;
  for (const auto& [id, session] : state.sessions) ids.push_back(id);
  if (ids == last) return;
  note_running_accounts(ids);
  last = std::move(ids);
}

LRESULT on_timer(WPARAM id) {
  if (id == DRAG_SCROLL_TIMER) on_drag_scroll_timer();
  if (id == SAVE_TIMER) run_with_state([](AppState& state) { on_save_timer(state); });
  if (id == QUIT_TIMER) run_with_state([](AppState& state) { on_quit_timer(state); });
  if (id != TICK_TIMER) return 0;
  if (auto state = borrow_state()) {
    run_session_tick(*state);
    remember_running_accounts(*state);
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

// The watcher found new messages. They are taken from the watcher at once and
// handled when the state is free.
LRESULT on_watcher_events() {
  run_with_state([events = watcher_shared().take_events()](AppState& state) {
    WindowsNotifications sink(state);
    for (const NewMessageEvent& e : events) {
      on_new_message(state, sink, e.account_id, e.title, e.text, std::chrono::steady_clock::now());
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

// Windows asks whether it may sign the user out or shut down, or an installer
// asks Brivan to close: what changed is written before the process may be ended.
LRESULT on_query_end_session() {
  run_with_state([](AppState& state) { save_config_now(state); });
  return TRUE;
}

LRESULT on_end_session_message(WPARAM ending) {
  if (ending) on_end_session();
  return 0;
}

// The tray icon: a left click or its keyboard selection shows the window, a
// click on a balloon also selects the balloon's account, a right click opens the menu.
LRESULT on_tray_event(WPARAM wparam, LPARAM lparam) {
  switch (LOWORD(lparam)) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONUP: run_command(tray_menu(GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam))); break;
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT: run_command(Command::ShowWindow); break;
    case NIN_BALLOONUSERCLICK: run_command(Command::ShowBalloonAccount); break;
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

void register_shell_messages(HWND main) {
  wm_shellhook = RegisterWindowMessageW(L"SHELLHOOK");
  RegisterShellHookWindow(main);
  wm_taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  wm_taskbar_button_created = RegisterWindowMessageW(L"TaskbarButtonCreated");
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (wm_shellhook && message == wm_shellhook) return on_shell_hook(wparam, lparam);
  if (wm_taskbar_created && message == wm_taskbar_created) return on_taskbar_created(window);
  if (wm_taskbar_button_created && message == wm_taskbar_button_created) return on_taskbar_button_created(window);
  switch (message) {
    case WM_DESTROY: return on_destroy(window);
    case WM_CLOSE: on_close_request(); return 0;
    case WM_QUERYENDSESSION: return on_query_end_session();
    case WM_ENDSESSION: return on_end_session_message(wparam);
    case WM_POWERBROADCAST: return on_power_event(window, wparam);
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED: follow_main_window(); break;
    case WM_SIZE: return on_size(wparam);
    case WM_ENTERSIZEMOVE: return on_enter_size_move();
    case WM_EXITSIZEMOVE: return on_exit_size_move();
    case WM_ACTIVATE: on_activate(wparam); break;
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
