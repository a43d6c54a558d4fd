#include "session/session_commands_win.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "base/crash_stack_win.h"
#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/ui_tasks_win.h"
#include "base/wall_time_win.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "session/config_edits_win.h"
#include "session/ending.h"
#include "session/rest_rules.h"
#include "session/session_rules.h"
#include "session/supervision.h"
#include "session/zalo_windows_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/disk_state.h"
#include "state/notifications_win.h"
#include "state/placement_win.h"
#include "state/zalo_focus_win.h"
#include "storage/storage_worker_win.h"
#include "store/accounts.h"
#include "watcher/watcher_win.h"
#include "zalo/hosting_win.h"
#include "zalo/launch_win.h"
#include "zalo/locate_zalo_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"
#include "zalo/window_search_win.h"
#include "zalo/zalo_processes_win.h"
#include "zalo/zalo_stamp_win.h"

namespace brivan {
namespace {

// An account's folders made ready for its Zalo, or why not.
struct FolderReady {
  std::string id;
  bool profiles_missing = false;  // the folder the accounts were moved to is not there
  std::optional<std::string> error;
};

// Disk work, on a drive that may be slow to answer (a network drive offline):
// the moved folder looked for, then the profile made ready.
FolderReady make_folder_ready(const std::string& id, bool moved) {
  // A Zalo started on an empty folder made there would look signed out.
  if (moved && GetFileAttributesW(profiles_dir().c_str()) == INVALID_FILE_ATTRIBUTES) return {id, true, {}};
  return {id, false, prepare_profile(account_dir(id))};
}

void start_prepared(AppState& state, const FolderReady& ready);

// On a thread of its own, so that neither the window nor another account's
// start waits for the drive; the start follows on the UI thread.
void prepare_then_start(AppState& state, const std::string& id) {
  state.preparing.insert(id);
  const bool moved = state.config.profiles_dir.has_value();
  try {
    std::thread([id, moved] {
      keep_stack_for_crashes();
      auto ready = std::make_shared<FolderReady>(make_folder_ready(id, moved));
      post_ui_task([ready] { run_with_state([ready](AppState& state) { start_prepared(state, *ready); }); });
    }).detach();
  } catch (const std::system_error&) {
    start_prepared(state, make_folder_ready(id, moved));  // no thread to be had: here, as slow as the drive is
  }
}

// On the storage thread: tens of thousands of files take long to delete, and
// the window and every Zalo in it go on answering meanwhile.
void remove_account_folder(AppState& state, const std::string& id) {
  state.deleting_folders.insert(id);
  delete_account_folder(id, account_dir(id));
}

// Tells Zalo to end, so that it saves first, and hides its window without
// waiting for it; the tick finishes the ending once its processes are gone, or
// ends them after kEndingLimit. Programs a chat opened stay.
void tell_zalo_to_end(Session& s) {
  // Told first: a Zalo that does not respond would hold any call that waits on
  // its window, and telling it waits for nothing.
  ask_zalo_to_end(s);
  if (s.window) {
    hide_host(to_hwnd(s.window));
    ShowWindowAsync(to_hwnd(s.window), SW_HIDE);
  }
}

void end_session(AppState& state, const std::string& id) {
  if (const auto it = state.sessions.find(id); it != state.sessions.end()) tell_zalo_to_end(it->second);
  begin_ending(state, id, std::chrono::steady_clock::now());
}

std::string pid_list(const std::vector<std::uint32_t>& pids) {
  std::string out = "[";
  for (std::size_t i = 0; i < pids.size(); ++i) out += (i ? ", " : "") + std::to_string(pids[i]);
  return out + "]";
}

// What the tick wanted done, now that it has returned: these reposition,
// repaint and start Zalo, which the tick must not do while it reads.
void carry_out(AppState& state, const TickOutcome& out) {
  for (const std::string& id : out.remove_folder) remove_account_folder(state, id);
  for (const std::string& id : out.clear_cache) clear_account_caches(id);
  if (!out.measure.empty()) measure_account_folders(out.measure);
  for (const std::string& id : out.wake_watcher) watcher_shared().wake(id);
  if (out.watch_list) watcher_shared().publish_watch_list(*out.watch_list);
  for (const RestOrder& rest : out.rest) rest_session(state, rest.id, rest.reason);
  if (out.check_in) {
    log_line(*out.check_in + ": mở Zalo để kiểm tra tin mới");
    launch_session(state, *out.check_in);
  }
  for (const std::string& id : out.launch) launch_session(state, id);
  if (out.refocus) request_zalo_focus();
  if (out.select) {
    select_account_by_id(state, *out.select);
  } else if (out.repaint) {
    repaint(state);
  }
}

}  // namespace

void run_session_tick(AppState& state) {
  follow_config_edits(state);
  WindowsNotifications notifications(state);
  WindowsZaloWindows windows(state, notifications);
  const auto now = std::chrono::steady_clock::now();
  const TickOutcome out = session_tick(state, windows, now);
  carry_out(state, out);
  // While accounts open, other programs may not take the foreground: a Zalo
  // showing itself after its start would take the keyboard from the user.
  if (const bool opening = accounts_opening(state, now); opening != state.foreground_locked) {
    LockSetForegroundWindow(opening ? LSFW_LOCK : LSFW_UNLOCK);
    state.foreground_locked = opening;
  }
  send_probes();
  hide_unanswering_windows(state);
}

void launch_session(AppState& state, const std::string& id) {
  state.resting.erase(id);  // opened, by the user or by itself
  if (open_waits(state, id)) {
    repaint(state);
    return;
  }
  if (!state.zalo_exe) state.zalo_exe = locate_zalo(state.config.zalo_path);
  if (!state.zalo_exe) {
    repaint(state);  // the pane then shows where to get Zalo PC
    return;
  }
  state.open_errors.erase(id);
  // An id that cannot name a folder of its own is refused before any disk work.
  if (launch_refusal(state, id, false)) {
    state.preparing.insert(id);
    start_prepared(state, {id, false, {}});
    return;
  }
  prepare_then_start(state, id);
  repaint(state);
}

namespace {

void start_prepared(AppState& state, const FolderReady& ready) {
  const std::string& id = ready.id;
  // Stopped or deleted while its folders were made ready: nothing starts. What
  // began meanwhile (quitting, a move, a clearing) is followed as any open is.
  if (!state.preparing.erase(id) || open_waits(state, id) || !account_index(state.config.accounts, id) ||
      !state.zalo_exe) {
    repaint(state);
    return;
  }
  const std::filesystem::path profile = account_dir(id);
  std::optional<std::string> refusal = launch_refusal(state, id, ready.profiles_missing);
  if (!refusal) refusal = ready.error;
  StartedZalo started =
      refusal ? StartedZalo{make_job_handle(nullptr), 0, *refusal, {}} : start_in_job(*state.zalo_exe, profile);
  if (started.job) {
    log_line("Đã mở Zalo pid=" + std::to_string(started.pid) + " profile=" + from_wide(profile.wstring()));
    Session s{std::chrono::steady_clock::now(), std::move(started.job)};
    s.pid = started.pid;
    s.zalo_folder = std::move(started.zalo_folder);
    s.started_from = read_zalo_stamp(*state.zalo_exe);
    state.sessions.emplace(id, std::move(s));
    start_watcher(state.main_window);
  } else {
    log_line("Lỗi mở " + id + ": " + started.error);
    state.open_errors[id] = started.error;
  }
  WindowsNotifications desk(state);
  update_tray_tooltip(state, desk);
  repaint(state);
}

}  // namespace

void open_session(AppState& state, const std::string& id) {
  state.open_errors.erase(id);
  launch_session(state, id);
}

void stop_session(AppState& state, const std::string& id) {
  end_session(state, id);
  note_stop(state, id);
  WindowsNotifications desk(state);
  update_tray_tooltip(state, desk);
  repaint(state);
}

bool may_rest_now(AppState& state, const std::string& id) {
  WindowsNotifications notifications(state);
  WindowsZaloWindows windows(state, notifications);
  return !rest_refusal(state, id, std::chrono::steady_clock::now(), true, other_zalo_windows(state, windows));
}

void rest_session(AppState& state, const std::string& id, RestReason reason) {
  if (reason == RestReason::ByUser && !may_rest_now(state, id)) return;
  const auto index = account_index(state.config.accounts, id);
  const auto after = index ? state.config.accounts[*index].rest_after_minutes : std::nullopt;
  switch (reason) {
    case RestReason::ByUser: log_line(id + ": cho nghỉ"); break;
    case RestReason::OutOfUse:
      log_line(id + ": cho nghỉ sau " + std::to_string(after.value_or(0)) + " phút không dùng");
      break;
    case RestReason::NothingNew: log_line(id + ": kiểm tra xong, không có tin mới, nghỉ tiếp"); break;
    case RestReason::LowMemory: log_line(id + ": cho nghỉ vì máy sắp hết bộ nhớ"); break;
  }
  std::optional<std::uint64_t> held;
  if (const auto it = state.sessions.find(id); it != state.sessions.end() && it->second.meter.last) {
    held = it->second.meter.last->memory_bytes;
  }
  end_session(state, id);
  note_rest(state, id, wall_now(), held);
  WindowsNotifications desk(state);
  update_tray_tooltip(state, desk);
  repaint(state);
}

void begin_quit(AppState& state) {
  state.quitting = true;
  for (auto& [id, session] : state.sessions) tell_zalo_to_end(session);
  end_every_session(state, std::chrono::steady_clock::now());
}

bool finish_quit(AppState& state) {
  WindowsNotifications notifications(state);
  WindowsZaloWindows windows(state, notifications);
  carry_out(state, finish_endings(state, windows, std::chrono::steady_clock::now()));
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
  if (!account_index(state.config.accounts, id)) return;
  stop_session(state, id);
  const std::optional<Deletion> deleted = note_deletion(state, id);
  if (deleted->remove_folder_now) remove_account_folder(state, id);
  state.avatars.remove(id);
  // The list on disk follows at once; the folder goes on the storage thread.
  save_config_now(state);
  log_line("Đã xóa tài khoản " + deleted->name + " (" + id + ")");
  reposition_sessions(state);
  repaint(state);
}

}  // namespace brivan
