#include "actions/quit_win.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "actions/popup_win.h"
#include "base/ui_tasks_win.h"
#include "base/unique_handle_win.h"
#include "draw/canvas_win.h"
#include "program/app_messages_win.h"
#include "program/log_win.h"
#include "session/ending.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "storage/profile_move_win.h"
#include "tray/tray_win.h"
#include "zalo/zalo_processes_win.h"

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

namespace {

// What quitting now would cut short, as the question before it says; empty
// when nothing would.
std::string quit_question(const AppState& state) {
  if (state.moving && state.moving->stage == ProfilesMove::Stage::Deleting) {
    return "Brivan đang xóa bản dữ liệu cũ sau khi chuyển. Nếu thoát bây giờ, việc xóa sẽ làm tiếp ở lần mở Brivan "
           "sau.\n\nBạn có muốn thoát không?";
  }
  if (state.moving && state.moving->stage != ProfilesMove::Stage::Done) {
    return "Brivan đang chuyển dữ liệu các tài khoản. Thoát bây giờ sẽ hủy việc chuyển; dữ liệu vẫn ở chỗ cũ, không "
           "mất gì.\n\nBạn có muốn thoát không?";
  }
  if (state.sessions.empty()) return {};
  return "Thoát Brivan sẽ tắt " + std::to_string(state.sessions.size()) +
         " tài khoản Zalo đang chạy.\n\nBạn có muốn thoát không?";
}

}  // namespace

void quit_app() {
  HWND main = nullptr;
  std::string question;
  {
    auto state = borrow_state();
    if (!state) return;
    main = state->main_window;
    question = quit_question(*state);
  }
  if (!question.empty() && message_box(main, question, MB_ICONQUESTION | MB_YESNO) != IDYES) return;
  run_with_state(leave);
}

void leave(AppState& state) {
  HWND main = state.main_window;
  KillTimer(main, TICK_TIMER);
  // A copy under way stops and takes away what it copied, if it can before
  // Brivan is gone; else the next start does.
  if (state.moving && state.moving->stage <= ProfilesMove::Stage::Copying) move_progress().cancel = true;
  begin_quit(state);
  save_config_now(state, SaveRetry::after_a_pause);
  delete_tray_icon(main);
  // Gone for the user at once; the window closes once the Zalos have ended,
  // answering meanwhile.
  ShowWindow(main, SW_HIDE);
  SetTimer(main, QUIT_TIMER, kQuitCheckMilliseconds, nullptr);
  on_quit_timer(state);
}

namespace {

// The Zalo windows Brivan hosts, read from the window tree rather than from the
// state, which the end of the session may find busy: those inside the main
// window (the top of another process's windows there) and those it owns.
std::vector<HWND> hosted_zalo_windows(HWND main) {
  struct Found {
    HWND main;
    std::vector<HWND> windows;
  } found{main, {}};
  EnumChildWindows(
      main,
      [](HWND w, LPARAM p) -> BOOL {
        DWORD pid = 0, parent_pid = 0;
        GetWindowThreadProcessId(w, &pid);
        GetWindowThreadProcessId(GetParent(w), &parent_pid);
        if (pid != GetCurrentProcessId() && parent_pid == GetCurrentProcessId()) {
          reinterpret_cast<Found*>(p)->windows.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* found = reinterpret_cast<Found*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != GetCurrentProcessId() && GetWindow(w, GW_OWNER) == found->main) found->windows.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// Waits until the processes have ended or the time is up, answering the
// messages sent meanwhile (a Zalo that closes its embedded window tells the
// window's parent, which is ours).
void wait_for_processes(const std::vector<unique_handle>& processes, std::chrono::steady_clock::duration limit) {
  std::vector<HANDLE> waiting;
  for (const auto& p : processes) waiting.push_back(p.get());
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!waiting.empty() && std::chrono::steady_clock::now() < until) {
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(waiting.size(), MAXIMUM_WAIT_OBJECTS - 1));
    const DWORD got = MsgWaitForMultipleObjects(n, waiting.data(), FALSE, kQuitCheckMilliseconds, QS_SENDMESSAGE);
    if (got < WAIT_OBJECT_0 + n) {
      waiting.erase(waiting.begin() + (got - WAIT_OBJECT_0));
    } else {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

}  // namespace

void on_end_session(HWND main) {
  // Windows may end Brivan as soon as this returns, and with it its jobs and
  // every Zalo in them: each Zalo is told now and given its time to save.
  // Quitting tells them; when another handler holds the state, quitting waits
  // for it, so they are told from the window tree instead.
  const std::vector<HWND> windows = hosted_zalo_windows(main);
  std::vector<std::uint32_t> pids;
  std::vector<unique_handle> processes;
  for (HWND w : windows) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (std::find(pids.begin(), pids.end(), pid) != pids.end()) continue;
    pids.push_back(pid);
    if (unique_handle p{OpenProcess(SYNCHRONIZE, FALSE, pid)}) processes.push_back(std::move(p));
  }
  if (app_state_cell().busy()) tell_windows_to_end(pids, windows);
  run_with_state([](AppState& state) {
    log_line("Windows kết thúc phiên, Brivan thoát");
    leave(state);
  });
  wait_for_processes(processes, kEndingLimit);
}

void on_quit_timer(AppState& state) {
  if (finish_quit(state)) DestroyWindow(state.main_window);
}

}  // namespace brivan
