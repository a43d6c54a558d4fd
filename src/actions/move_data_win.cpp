#include "actions/move_data_win.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "actions/file_dialog_win.h"
#include "actions/popup_win.h"
#include "base/wide_win.h"
#include "dialog/dialog_window_win.h"
#include "draw/canvas_win.h"
#include "draw/px.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "session/storage_commands_win.h"
#include "state/app_state_win.h"
#include "state/disk_state.h"
#include "storage/folder_identity_win.h"
#include "storage/storage_worker_win.h"
#include "zalo/meter.h"

namespace brivan {
namespace {

constexpr wchar_t kProgressClass[] = L"BrivanProgress";
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressMilliseconds = 100;
constexpr int kBarRange = 1000;

// What the checks before a move found: the journal to follow, or why not.
struct MovePlan {
  std::optional<MoveJournal> journal;
  std::string problem;
  std::vector<std::string> warnings;
  bool running = false;
};

MovePlan plan_move(const std::filesystem::path& target) {
  MovePlan plan;
  auto state = borrow_state();
  if (!state) return plan;
  const std::filesystem::path current = profiles_dir();
  WindowsFolderReader reader(target);
  std::optional<std::string> problem =
      move_target_problem(current, target, reader.entries(target), folder_place(current, target));
  // The folder the accounts were moved to, not there now (a USB drive pulled
  // out): there is nothing to move from.
  if (!problem && state->config.profiles_dir && GetFileAttributesW(current.c_str()) == INVALID_FILE_ATTRIBUTES) {
    problem = "Không tìm thấy thư mục dữ liệu hiện tại (" + from_wide(current.wstring()) +
              "). Hãy cắm lại ổ đĩa chứa nó rồi thử lại.";
  }
  const auto total = disk_total(*state);
  if (!problem && state->config_unreadable) problem = "config.json đang không đọc được, nên chưa chuyển được dữ liệu.";
  if (!problem && !state->cleaning.empty()) problem = "Brivan đang dọn bộ nhớ đệm, hãy thử lại sau ít phút.";
  if (!problem && !state->deleting_folders.empty())
    problem = "Brivan đang xóa dữ liệu của tài khoản đã xóa, hãy thử lại sau ít phút.";
  // A measurement cut short counts what it found: a drive that turns out too
  // small fails the copy, which is then undone.
  if (!problem && !total) problem = "Brivan đang đo dung lượng dữ liệu các tài khoản, hãy thử lại sau ít phút.";
  if (!problem) {
    if (const auto space = free_space_at(target))
      problem = move_space_problem(space->drive, space->free_bytes, std::max(total->bytes, total->length));
  }
  if (problem) {
    plan.problem = *problem;
    return plan;
  }
  const std::string to = from_wide(target.wstring());
  plan.journal = MoveJournal{from_wide(current.wstring()), to, same_folder(target, default_profiles_dir()) ? "" : to,
                             MoveStep::Copying, state->config.profiles_dir.value_or("")};
  plan.running = !state->sessions.empty() || !state->ending.empty();
  plan.warnings = move_target_warnings(drive_of(target));
  return plan;
}

// Every Zalo told to end; the move waits for them in its progress window.
void begin_move(const MoveJournal& journal) {
  auto state = borrow_state();
  if (!state) return;
  ProfilesMove move;
  move.journal = journal;
  for (const auto& [id, s] : state->sessions) move.reopen.push_back(id);
  state->autostart_queue.clear();
  // By the ids copied into `reopen`: stopping takes each session, and its key, out of the map.
  for (const std::string& id : move.reopen) stop_session(*state, id);
  state->moving = std::move(move);
  move_progress().reset();
  log_line("Chuyển dữ liệu các tài khoản từ " + journal.from + " sang " + journal.to);
}

struct ProgressWindow {
  HWND window = nullptr, line = nullptr, bar = nullptr, cancel = nullptr;
  bool done = false;
};

std::string progress_line(ProfilesMove::Stage stage, const MoveProgress::Snapshot& p) {
  switch (stage) {
    case ProfilesMove::Stage::Stopping: return "Đang tắt Zalo của các tài khoản…";
    case ProfilesMove::Stage::Deleting: return "Đã chép xong, đang xóa bản cũ…";
    case ProfilesMove::Stage::Done: return "Xong.";
    case ProfilesMove::Stage::Copying: break;
  }
  return "Đang chép " + (p.account.empty() ? std::string() : p.account + ": ") + std::to_string(p.files_done) + "/" +
         std::to_string(p.files_total) + " tệp, " + memory_text(p.bytes_done) + " / " + memory_text(p.bytes_total);
}

// Each tick of the window's timer: the stage moves on, and the texts follow it.
void on_progress_timer(ProgressWindow& w) {
  auto state = borrow_state();
  if (!state || !state->moving) return;
  drive_move(*state, MoveEvent{MoveEvent::Kind::Looked});
  const ProfilesMove& move = *state->moving;
  MoveProgress::Snapshot p = move_progress().snapshot();
  // The copy goes by folder; the user knows the account by its name.
  if (const auto index = account_index(state->config.accounts, p.account))
    p.account = state->config.accounts[*index].name;
  SetWindowTextW(w.line, to_wide(progress_line(move.stage, p)).c_str());
  const auto share = p.bytes_total ? std::min<std::uint64_t>(kBarRange, p.bytes_done * kBarRange / p.bytes_total) : 0;
  SendMessageW(w.bar, PBM_SETPOS, move.stage >= ProfilesMove::Stage::Deleting ? kBarRange : share, 0);
  // Once the old copy is being deleted, the move is past undoing.
  EnableWindow(w.cancel, move.stage <= ProfilesMove::Stage::Copying && !move_progress().cancel);
  w.done = move.stage == ProfilesMove::Stage::Done;
}

void ask_cancel(ProgressWindow& w) {
  if (!IsWindowEnabled(w.cancel)) return;
  move_progress().cancel = true;
  EnableWindow(w.cancel, FALSE);
  SetWindowTextW(w.line, L"Đang hủy, xóa phần đã chép…");
}

LRESULT CALLBACK progress_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Bound once its controls are made, and unbound before it is destroyed.
  if (auto* shown = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    switch (message) {
      case WM_TIMER: on_progress_timer(*shown); return 0;
      case WM_COMMAND:
        if (LOWORD(wparam) == IDCANCEL) ask_cancel(*shown);
        return 0;
      case WM_CLOSE: ask_cancel(*shown); return 0;
      case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The window over the main window until the move is over; the main window
// takes no input meanwhile. A quit message ends it and goes on to the
// program's loop (the journal makes the next start finish or undo the move).
void run_progress_window(HWND owner, const std::string& to) {
  register_white_class(kProgressClass, progress_proc);
  const unsigned dpi = std::max(GetDpiForWindow(owner), 96u);
  const FontSet fonts(dpi);
  const auto u = [dpi](int n) { return px(n, dpi); };
  ProgressWindow p;
  p.window = create_owned_window(owner, kProgressClass, L"Chuyển dữ liệu sang ổ khác",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, u(460), u(170), dpi);
  if (!p.window) return;
  const HFONT font = fonts.get(Font::Body);
  create_child(L"STATIC", to_wide("Đang chuyển dữ liệu các tài khoản sang " + to), SS_LEFT | SS_PATHELLIPSIS, 0,
               {u(20), u(18), u(440), u(40)}, 0, p.window, font);
  p.line = create_child(L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS, 0, {u(20), u(48), u(440), u(70)}, 0, p.window, font);
  p.bar = create_child(PROGRESS_CLASSW, L"", PBS_SMOOTH, 0, {u(20), u(80), u(440), u(100)}, 0, p.window, font);
  SendMessageW(p.bar, PBM_SETRANGE32, 0, kBarRange);
  p.cancel = create_child(L"BUTTON", L"Hủy", WS_TABSTOP | BS_PUSHBUTTON, 0, {u(340), u(118), u(440), u(150)}, IDCANCEL,
                          p.window, font);
  SetWindowLongPtrW(p.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&p));
  EnableWindow(owner, FALSE);
  ShowWindow(p.window, SW_SHOW);
  SetTimer(p.window, kProgressTimer, kProgressMilliseconds, nullptr);
  on_progress_timer(p);
  while (!p.done) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(0);
      break;
    }
    if (!IsDialogMessageW(p.window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  EnableWindow(owner, TRUE);
  SetWindowLongPtrW(p.window, GWLP_USERDATA, 0);
  DestroyWindow(p.window);
}

// The move is over: the accounts that ran open again, from wherever their
// folders are now, and the user is told how it went.
std::string end_move() {
  auto state = borrow_state();
  if (!state || !state->moving) return {};
  ProfilesMove move = std::move(*state->moving);
  state->moving.reset();
  for (const std::string& id : move.reopen) launch_session(*state, id);
  measure_account_folders(folder_accounts(*state));
  repaint(*state);
  return move.outcome;
}

}  // namespace

void move_account_folders() {
  HWND main = borrowed_main_window();
  if (!main) return;
  const auto target = choose_folder(main, L"Chọn thư mục mới cho dữ liệu các tài khoản");
  if (!target) return;
  const MovePlan plan = plan_move(*target);
  if (!plan.journal) {
    if (!plan.problem.empty()) message_box(main, plan.problem, MB_ICONWARNING);
    return;
  }
  std::string question =
      "Chuyển dữ liệu các tài khoản (đăng nhập, tin nhắn, tệp đã tải) sang " + plan.journal->to + "?";
  for (const std::string& warning : plan.warnings) question += "\n\n" + warning;
  if (plan.running) {
    question += "\n\nCần tắt Zalo của tất cả tài khoản trong lúc chuyển; Zalo sẽ mở lại khi xong. Tắt và chuyển?";
  }
  if (message_box(main, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  begin_move(*plan.journal);
  run_progress_window(main, plan.journal->to);
  const std::string outcome = end_move();
  if (!outcome.empty()) message_box(main, outcome, MB_ICONINFORMATION);
}

}  // namespace brivan
