#include "actions/tray_menu_win.h"

#include <shellapi.h>
#include <windowsx.h>

#include "actions/popup_win.h"
#include "state/app_state_win.h"
#include "store/app_messages_win.h"
#include "store/config_store_win.h"
#include "tray/tray_win.h"

namespace brivan {
namespace {

enum TrayCommand : std::uint32_t { kOpen = 1, kToggleNotify = 2, kQuit = 3 };

void open_main_window(const std::optional<std::string>& select) {
  auto state = borrow_state();
  if (!state) return;
  show_main_window(*state);
  if (select) select_account_by_id(*state, *select);
}

// The menu runs its own message loop, so the state is not held while it is open.
void show_tray_menu(int x, int y) {
  HWND main = nullptr;
  bool notify = true;
  {
    auto state = borrow_state();
    if (!state) return;
    main = state->main_window;
    notify = state->config.notify;
  }
  const std::vector<MenuItem> items = {
      {"Mở Brivan", kOpen}, {"Thông báo khi có tin nhắn mới", kToggleNotify, notify}, {"", 0}, {"Thoát Brivan", kQuit}};
  switch (popup_menu(main, items, x, y)) {
    case kOpen: open_main_window(std::nullopt); break;
    case kToggleNotify:
      if (auto state = borrow_state()) {
        state->config.notify = !state->config.notify;
        save_config(state->config);
      }
      break;
    case kQuit: quit_app(); break;
  }
}

}  // namespace

void on_tray_callback(WPARAM wparam, LPARAM lparam) {
  switch (LOWORD(lparam)) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONUP: show_tray_menu(GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)); break;
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT: open_main_window(std::nullopt); break;
    case NIN_BALLOONUSERCLICK: {
      std::optional<std::string> account;
      if (auto state = borrow_state()) account = state->last_balloon_account;
      open_main_window(account);
      break;
    }
  }
}

void on_close_request() {
  {
    auto state = borrow_state();
    if (!state) return;  // the setting cannot be read: the close does nothing
    if (state->config.close_to_tray) {
      state->hidden_in_tray = true;
      const bool first_time = !state->config.tray_hint_shown;
      state->config.tray_hint_shown = true;
      save_config(state->config);
      ShowWindow(state->main_window, SW_HIDE);
      if (first_time) {
        show_balloon(state->main_window, "Brivan vẫn đang chạy",
                     "Bạn vẫn nhận được thông báo tin nhắn. Chuột phải biểu tượng Brivan ở khay hệ thống để thoát.");
      }
      return;
    }
  }
  quit_app();
}

void quit_app() {
  HWND main = nullptr;
  std::size_t running = 0;
  {
    auto state = borrow_state();
    if (!state) return;
    main = state->main_window;
    running = state->sessions.size();
  }
  if (running > 0) {
    const std::string question =
        "Thoát Brivan sẽ tắt " + std::to_string(running) + " tài khoản Zalo đang chạy.\n\nBạn có muốn thoát không?";
    if (message_box(main, question, MB_ICONQUESTION | MB_YESNO) != IDYES) return;
  }
  auto state = borrow_state();
  if (!state) return;
  KillTimer(main, TICK_TIMER);
  for (auto& [id, session] : state->sessions) TerminateJobObject(session.job.get(), 0);
  state->sessions.clear();  // closing the jobs
  save_config(state->config);
  delete_tray_icon(main);
  DestroyWindow(main);
}

}  // namespace brivan
