#include "session/session_commands_win.h"

#include <algorithm>

#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/wide_win.h"
#include "session/config_edits_win.h"
#include "session/ending.h"
#include "session/supervision.h"
#include "state/app_state_win.h"
#include "state/disk_state.h"
#include "state/notifications_win.h"
#include "storage/storage_worker_win.h"
#include "store/accounts.h"
#include "store/data_dir_win.h"
#include "store/log_win.h"
#include "watcher/watcher_win.h"
#include "zalo/hosting_win.h"
#include "zalo/job_meter_win.h"
#include "zalo/launch_win.h"
#include "zalo/locate_zalo_win.h"
#include "zalo/title_count.h"
#include "zalo/window_id_win.h"
#include "zalo/window_questions_win.h"
#include "zalo/window_search_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {
namespace {

// The accounts' folders were moved to a drive that is not there now (a USB
// drive unplugged): a Zalo started on an empty folder there would look signed
// out, and its data would be split between two places.
bool moved_profiles_missing(const AppState& state) {
  return state.config.profiles_dir && GetFileAttributesW(profiles_dir().c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::string missing_profiles_message(const std::string& folder) {
  return "Không tìm thấy thư mục dữ liệu của các tài khoản: " + folder +
         ". Hãy cắm lại ổ đĩa chứa thư mục này rồi bấm \"Thử lại\".";
}

void remove_account_folder(const std::string& id) {
  const auto folder = account_dir(id);
  if (const DWORD e = remove_folder_tree(folder)) {
    log_line("Không xóa hết được " + from_wide(folder.wstring()) + ": " + system_error_text(e));
  }
}

// The tick's view of Windows and of the rest of the program.
class WindowsDesktop : public SessionDesktop {
 public:
  explicit WindowsDesktop(AppState& state) : state_(state), notifications_(state) {}

  bool app_in_view() override { return notifications_.app_in_view(); }
  void show_balloon(const std::string& title, const std::string& text) override {
    notifications_.show_balloon(title, text);
  }
  void flash_main_window() override { notifications_.flash_main_window(); }
  void set_tray_tooltip(const std::string& text) override { notifications_.set_tray_tooltip(text); }
  WallTime wall_now() override { return notifications_.wall_now(); }
  void set_taskbar_count(std::uint32_t total) override { notifications_.set_taskbar_count(total); }

  std::vector<std::uint32_t> job_process_ids(Session& s) override { return zalo_process_ids(s); }
  void end_zalo_processes(Session& s) override { brivan::end_zalo_processes(s); }
  std::vector<std::string> keep_other_programs(Session& s) override { return brivan::keep_other_programs(s); }
  std::optional<JobSample> sample_job(const Session& s, const std::vector<std::uint32_t>& pids) override {
    return brivan::sample_job(s.job.get(), pids);
  }
  unsigned processor_count() override { return brivan::processor_count(); }
  std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                     std::optional<WindowId> exclude) override {
    return brivan::find_session_window(pids, allow_hidden_titled, exclude);
  }
  std::optional<WindowLook> look_at_window(WindowId w) override {
    const HWND window = to_hwnd(w);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (!style && !IsWindow(window)) return std::nullopt;
    return WindowLook{(style & WS_VISIBLE) != 0, (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0};
  }
  bool window_hung(WindowId w) override { return IsHungAppWindow(to_hwnd(w)); }
  void ask_window(WindowId w) override { brivan::ask_window(to_hwnd(w)); }
  void unhide_window(WindowId w) override { ShowWindow(to_hwnd(w), SW_SHOW); }
  bool window_off_pane(WindowId w) override {
    RECT window{}, pane{};
    GetWindowRect(to_hwnd(w), &window);
    GetWindowRect(state_.pane_window, &pane);
    return !EqualRect(&window, &pane);
  }
  bool main_window_visible() override { return IsWindowVisible(state_.main_window); }
  bool main_window_minimised() override { return IsIconic(state_.main_window); }
  bool left_button_down() override { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }
  std::uint32_t title_unread_count(WindowId w) override {
    wchar_t title[256] = {};
    const int n = GetWindowTextW(to_hwnd(w), title, 256);
    return brivan::title_unread_count(from_wide(title, static_cast<std::size_t>(std::max(n, 0))));
  }

  void adopt_window(Session& s, const WindowCandidate& candidate, bool selected) override {
    brivan::adopt_window(s, candidate, state_.config.embed, state_.pane_window, state_.main_window, selected);
  }
  void release_window(Session& s) override { brivan::release_window(s); }
  void rehost_window(Session& s) override {
    brivan::release_window(s);
    host_window(s, state_.config.embed, state_.pane_window, state_.main_window);
  }
  void restore_window(WindowId w) override {
    restore_hosted_window(to_hwnd(w), state_.config.embed, state_.pane_window);
  }
  void show_hosted_window(WindowId w) override {
    brivan::show_hosted_window(to_hwnd(w), state_.config.embed, state_.pane_window, state_.main_window);
  }
  void park_hosted_window(WindowId w) override {
    brivan::park_hosted_window(to_hwnd(w), state_.config.embed, state_.pane_window);
  }

  void launch_session(const std::string& id) override { brivan::launch_session(state_, id); }
  void remove_account_folder(const std::string& id) override { brivan::remove_account_folder(id); }
  void measure_disk_use(const std::vector<std::string>& ids) override { measure_account_folders(ids); }
  void clear_cache(const std::string& id) override { clear_account_caches(id); }
  void wake_watcher(const std::string& account_id) override { watcher_shared().wake(account_id); }
  void publish_watch_list(std::vector<WatchEntry> list) override {
    watcher_shared().publish_watch_list(std::move(list));
  }
  void select_account_by_id(const std::string& id) override { brivan::select_account_by_id(state_, id); }
  void repaint() override { notifications_.repaint(); }
  void log(const std::string& line) override { notifications_.log(line); }

 private:
  AppState& state_;
  WindowsNotifications notifications_;
};

// Tells Zalo's processes to end and hides its window without waiting for them;
// the tick finishes the ending once they are gone. Programs a chat opened stay.
void end_session(AppState& state, const std::string& id) {
  if (const auto it = state.sessions.find(id); it != state.sessions.end()) {
    Session& s = it->second;
    // The processes first: a Zalo that does not respond would hold any call that
    // waits on its window.
    end_zalo_processes(s);
    if (s.window) {
      hide_host(to_hwnd(s.window));
      ShowWindowAsync(to_hwnd(s.window), SW_HIDE);
    }
  }
  begin_ending(state, id, std::chrono::steady_clock::now());
}

std::string pid_list(const std::vector<std::uint32_t>& pids) {
  std::string out = "[";
  for (std::size_t i = 0; i < pids.size(); ++i) out += (i ? ", " : "") + std::to_string(pids[i]);
  return out + "]";
}

}  // namespace

void run_session_tick(AppState& state) {
  follow_config_edits(state);
  WindowsDesktop desktop(state);
  session_tick(state, desktop, std::chrono::steady_clock::now());
  send_questions();
  hide_unanswering_windows(state);
}

void launch_session(AppState& state, const std::string& id) {
  if (state.sessions.count(id)) return;
  // The old Zalo of a restart still holds the folder, or its caches are being
  // cleared, or the folders are being moved: the new one follows.
  if (open_after_move(state, id) || open_after_cleaning(state, id) || follow_ending(state, id, AfterEnd::Open)) {
    repaint(state);
    return;
  }
  if (!state.zalo_exe) state.zalo_exe = locate_zalo(state.config.zalo_path);
  if (!state.zalo_exe) {
    repaint(state);  // the pane then shows where to get Zalo PC
    return;
  }
  state.open_errors.erase(id);

  // An id that cannot name a folder of its own would put Zalo's data outside
  // "profiles" or into another account's folder.
  const bool has_folder = has_own_folder(state.config.accounts, id);
  const std::filesystem::path profile = account_dir(id);
  const auto refused = [](std::string error) { return StartedZalo{make_job_handle(nullptr), 0, std::move(error), {}}; };
  StartedZalo started = !has_folder                     ? refused(kUnusableIdMessage + id)
                        : moved_profiles_missing(state) ? refused(missing_profiles_message(*state.config.profiles_dir))
                                                        : start_in_job(*state.zalo_exe, profile);
  if (started.job) {
    log_line("Đã mở Zalo pid=" + std::to_string(started.pid) + " profile=" + from_wide(profile.wstring()));
    Session s{std::chrono::steady_clock::now(), std::move(started.job)};
    s.pid = started.pid;
    s.zalo_folder = std::move(started.zalo_folder);
    state.sessions.emplace(id, std::move(s));
    start_watcher(state.main_window);
  } else {
    log_line("Lỗi mở " + id + ": " + started.error);
    state.open_errors[id] = started.error;
  }
  WindowsNotifications sink(state);
  update_tray_tooltip(state, sink);
  repaint(state);
}

void open_session(AppState& state, const std::string& id) {
  state.open_errors.erase(id);
  launch_session(state, id);
}

void stop_session(AppState& state, const std::string& id) {
  std::erase(state.autostart_queue, id);
  end_session(state, id);
  state.open_errors.erase(id);
  state.unread_accounts.erase(id);
  state.held_notifications.erase(id);
  WindowsNotifications sink(state);
  update_tray_tooltip(state, sink);
  repaint(state);
}

void begin_quit(AppState& state) {
  state.quitting = true;
  while (!state.sessions.empty()) end_session(state, state.sessions.begin()->first);
  begin_quitting(state, std::chrono::steady_clock::now());
}

bool finish_quit(AppState& state) {
  WindowsDesktop desktop(state);
  finish_endings(state, desktop, std::chrono::steady_clock::now());
  return state.ending.empty();
}

void reattach_session(AppState& state, const std::string& id) {
  const auto it = state.sessions.find(id);
  // Releasing a window restyles it, which waits for its thread: only one that answers.
  if (it != state.sessions.end() && (!it->second.window || answering(it->second))) {
    Session& s = it->second;
    if (s.window && IsWindow(to_hwnd(s.window))) release_window(s);
    s.window = 0;
    const auto pids = zalo_process_ids(s);
    if (find_session_window(pids, true, std::nullopt)) {
      // The window found may be one that does not answer (a Zalo that started
      // hidden and hangs): the tick asks it first and adopts it once it answers.
      s.reattaching = true;
    } else {
      log_line("Gắn lại: không tìm thấy cửa sổ nào của " + id + " (pids " + pid_list(pids) + ")");
    }
  }
  repaint(state);
}

void set_display_mode(AppState& state, bool embedded) {
  if (state.config.embed == embedded) return;
  state.config.embed = embedded;
  config_changed(state);
  for (auto& [id, s] : state.sessions) {
    if (!s.window || !IsWindow(to_hwnd(s.window))) continue;
    // Rehosting waits for the window's thread: one that has not answered is
    // rehosted by the tick once it does.
    s.rehost_pending = !answering(s);
    if (s.rehost_pending) continue;
    release_window(s);
    host_window(s, embedded, state.pane_window, state.main_window);
  }
  reposition_sessions(state);
  log_line(std::string("Đổi chế độ hiển thị: ") + display_mode_name(embedded));
  repaint(state);
}

void delete_account(AppState& state, const std::string& id) {
  const auto index = account_index(state.config.accounts, id);
  if (!index) return;
  const std::string name = state.config.accounts[*index].name;
  // An account with a folder of its own is the only row that names the folder.
  const bool has_folder = has_own_folder(state.config.accounts, id);
  stop_session(state, id);
  // A Zalo still ending holds files in the folder: it goes once the Zalo has.
  if (has_folder && !follow_ending(state, id, AfterEnd::RemoveFolder)) remove_account_folder(id);
  state.avatars.remove(id);
  state.cleaning.erase(id);
  state.disk_use.erase(id);
  remove_account_at(state.config, *index);
  // Its folder is already gone: the list on disk follows at once.
  save_config_now(state);
  log_line("Đã xóa tài khoản " + name + " (" + id + ")");
  reposition_sessions(state);
  repaint(state);
}

}  // namespace brivan
