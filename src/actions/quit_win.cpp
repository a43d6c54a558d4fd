#include "actions/quit_win.h"

#include <windows.h>

#include "actions/popup_win.h"
#include "base/ui_tasks_win.h"
#include "draw/canvas_win.h"
#include "program/app_messages_win.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "tray/tray_win.h"

namespace brivan {

void on_close_request() {
  // A close that finds the state busy is answered as soon as it is free.
  run_with_state([](AppState& state) {
    if (!state.config.close_to_tray) {
      // Quitting may ask a question, which must not run inside this work.
      post_ui_task(quit_app);
      return;
    }
    state.hidden_in_tray = true;
    const bool first_time = !state.config.tray_hint_shown;
    state.config.tray_hint_shown = true;
    config_changed(state);
    ShowWindow(state.main_window, SW_HIDE);
    release_paint_buffer();  // nothing paints in the tray, where Brivan may stay for weeks
    if (first_time) {
      show_balloon(state.tray, state.main_window, "Brivan vẫn đang chạy",
                   "Bạn vẫn nhận được thông báo tin nhắn. Chuột phải biểu tượng Brivan ở khay hệ thống để thoát.");
    }
  });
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
  run_with_state(leave);
}

void leave(AppState& state) {
  HWND main = state.main_window;
  KillTimer(main, TICK_TIMER);
  begin_quit(state);
  save_config_now(state, SaveRetry::after_a_pause);
  delete_tray_icon(main);
  // Gone for the user at once; the window closes once the Zalos have ended,
  // answering meanwhile.
  ShowWindow(main, SW_HIDE);
  SetTimer(main, QUIT_TIMER, kQuitCheckMilliseconds, nullptr);
  on_quit_timer(state);
}

void on_end_session() {
  run_with_state([](AppState& state) {
    log_line("Windows kết thúc phiên, Brivan thoát");
    leave(state);
  });
}

void on_quit_timer(AppState& state) {
  if (finish_quit(state)) DestroyWindow(state.main_window);
}

}  // namespace brivan
