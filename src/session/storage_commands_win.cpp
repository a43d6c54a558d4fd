#include "session/storage_commands_win.h"

#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "session/ending.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/disk_state.h"
#include "state/move_steps.h"
#include "state/notifications_win.h"
#include "storage/storage_worker_win.h"

namespace brivan {
namespace {

void take_report(AppState& state, const StorageReport& report) {
  std::vector<std::pair<std::string, DiskUse>> folders;
  for (const FolderMeasured& f : report.folders) folders.emplace_back(f.id, f.use);
  const SpaceNews news = note_disk_report(state, folders, report.space);
  std::string sizes;
  for (const FolderMeasured& f : report.folders)
    sizes += (sizes.empty() ? "" : ", ") + f.id + " " + disk_use_text(f.use);
  if (!sizes.empty()) log_line("Dữ liệu trên đĩa: " + sizes);
  WindowsNotifications desk(state);
  if (news.log) desk.log(*news.log);
  if (news.balloon) desk.show_balloon(news.balloon->first, news.balloon->second);
}

void take_clearing(AppState& state, const CachesCleared& cleared) {
  const auto it = state.cleaning.find(cleared.id);
  const bool reopen = it != state.cleaning.end() && it->second;
  if (it != state.cleaning.end()) state.cleaning.erase(it);
  const auto index = account_index(state.config.accounts, cleared.id);
  if (!index) return;  // deleted meanwhile
  const std::string report = cleared_text(cleared.done.freed_bytes, cleared.done.skipped_files);
  log_line(
      "Dọn bộ nhớ đệm của " + cleared.id + ": " + report.substr(0, report.find('\n')) +
      (cleared.done.skipped_files ? ", bỏ qua " + std::to_string(cleared.done.skipped_files) + " tệp đang dùng" : ""));
  WindowsNotifications(state).show_balloon(state.config.accounts[*index].name, report);
  measure_account_folders({cleared.id});
  if (reopen) launch_session(state, cleared.id);
}

MoveEvent copied_event(const MoveCopied& copied) {
  MoveEvent e{MoveEvent::Kind::Copied};
  e.cancelled = copied.outcome.cancelled;
  e.error = copied.outcome.error;
  return e;
}

MoveEvent emptied_event(const MoveFinished& finished) {
  MoveEvent e{MoveEvent::Kind::Emptied};
  e.emptied = from_wide(finished.emptied.wstring());
  e.files_left = finished.files_left;
  return e;
}

}  // namespace

void clear_account_cache(AppState& state, const std::string& id) {
  if (state.cleaning.count(id)) return;  // asked twice
  log_line("Dọn bộ nhớ đệm của " + id);
  // Zalo holds its caches open: it ends first, and opens again after.
  const bool running = state.sessions.count(id) > 0;
  if (running) stop_session(state, id);
  const auto ending = state.ending.find(id);
  // A restart under way opens it again too.
  state.cleaning[id] = running || (ending != state.ending.end() && ending->second.then == AfterEnd::Open);
  if (!follow_ending(state, id, AfterEnd::ClearCache)) clear_account_caches(id);
  repaint(state);
}

void drive_move(AppState& state, MoveEvent event) {
  for (;;) {
    const MoveActions next = advance_move(state, event);
    for (const std::string& line : next.log) log_line(line);
    if (next.start_copy) copy_account_folders(state.moving->journal);
    if (next.use_new_place) use_profiles_dir(state.config.profiles_dir);
    if (next.empty) {
      std::optional<MoveJournal> switched;
      if (next.switched) {
        switched = state.moving->journal;
        switched->step = MoveStep::Switched;
      }
      empty_unused_copy(switched, std::filesystem::path(to_wide(*next.empty)));
    }
    if (!next.write_config) return;
    event = MoveEvent{MoveEvent::Kind::ConfigWritten};
    event.written = save_config_now(state, SaveRetry::after_a_pause);
  }
}

void finish_interrupted_move(AppState& state) {
  const auto journal = read_move_journal();
  if (!journal) return;
  const MoveRecovery r = recover_move(*journal);
  if (r.profiles_dir && state.config.profiles_dir != *r.profiles_dir) {
    state.config.profiles_dir = *r.profiles_dir;
    // Until config.json names the new copy, the old one is the only one in use.
    if (!save_config_now(state, SaveRetry::after_a_pause)) {
      log_line("Chưa hoàn tất được việc chuyển dữ liệu sang " + journal->to + ": không ghi được config.json");
      return;
    }
  }
  log_line((r.moved ? "Hoàn tất việc chuyển dữ liệu các tài khoản sang " + journal->to
                    : "Hoàn tác việc chuyển dữ liệu các tài khoản sang " + journal->to + ", dữ liệu vẫn ở " +
                          journal->from));
  empty_unused_copy(std::nullopt, std::filesystem::path(to_wide(r.delete_contents_of)));
}

LRESULT on_storage_results() {
  run_with_state([](AppState& state) {
    for (const StorageResult& result : take_storage_results()) {
      if (const auto* report = std::get_if<StorageReport>(&result)) take_report(state, *report);
      if (const auto* cleared = std::get_if<CachesCleared>(&result)) take_clearing(state, *cleared);
      if (const auto* copied = std::get_if<MoveCopied>(&result)) drive_move(state, copied_event(*copied));
      if (const auto* finished = std::get_if<MoveFinished>(&result)) drive_move(state, emptied_event(*finished));
    }
    repaint(state);
  });
  return 0;
}

}  // namespace brivan
