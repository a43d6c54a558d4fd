/*
 * Starts the slow disk jobs on accounts' folders and takes their results back into AppState.
 * Clearing caches, measuring and moving are handed to the storage worker; on_storage_results later
 * gives each result to its handler, which may start the next job. A clearing keeps its wish to
 * reopen in state.cleaning between the two halves. A move goes round between advance_move, which
 * decides, and drive_move, which acts, until nothing is left to write. finish_interrupted_move
 * settles a move whose journal was left on disk.
 */
#include "session/storage_commands_win.h"

#include "base/system_error_win.h"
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
  // Puts the new figures into the state and tells whether the space left deserves a log line or a
  // balloon. A report without folders still goes through here, but logs no sizes.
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
  // Read first, then erased, and both before launch_session: an open asked for while the entry
  // stands would wait for a clearing that is already over.
  if (it != state.cleaning.end()) state.cleaning.erase(it);
  const auto index = account_index(state.config.accounts, cleared.id);
  if (!index) return;  // deleted meanwhile
  // The balloon shows the whole text, the log its first line only; without a line break, find
  // gives npos and substr keeps everything.
  const std::string report = cleared_text(cleared.done.freed_bytes, cleared.done.skipped_files);
  log_line(
      "Dọn bộ nhớ đệm của " + cleared.id + ": " + report.substr(0, report.find('\n')) +
      (cleared.done.skipped_files ? ", bỏ qua " + std::to_string(cleared.done.skipped_files) + " tệp đang dùng" : ""));
  WindowsNotifications(state).show_balloon(state.config.accounts[*index].name, report);
  // The sizes known from before the clearing no longer hold, so this one folder is measured again.
  measure_account_folders({cleared.id});
  if (reopen) launch_session(state, cleared.id);
}

MoveEvent copied_event(const MoveCopied& copied) {
  MoveEvent e{MoveEvent::Kind::Copied};
  e.cancelled = copied.outcome.cancelled;
  e.error = copied.outcome.error;
  return e;
}

// Trouble is logged even when nothing was deleted, but only a real emptying is passed on to the
// move, with the number of files that stayed behind.
void take_emptied(AppState& state, const MoveFinished& finished) {
  if (!finished.trouble.empty())
    log_line("Khi xóa bản dữ liệu không dùng nữa ở " + from_wide(finished.folder.wstring()) + ": " + finished.trouble);
  if (finished.nothing_deleted) return;
  MoveEvent e{MoveEvent::Kind::Emptied};
  e.emptied = from_wide(finished.folder.wstring());
  e.files_left = finished.files_left;
  drive_move(state, e);
}

// The account leaves deleting_folders whether or not the deletion succeeded, as the job is over
// either way; a failure is only logged.
void take_deletion(AppState& state, const FolderDeleted& deleted) {
  state.deleting_folders.erase(deleted.id);
  if (deleted.error != ERROR_SUCCESS) {
    log_line("Không xóa hết được " + from_wide(deleted.folder.wstring()) + ": " + system_error_text(deleted.error));
  }
}

}  // namespace

void clear_account_cache(AppState& state, const std::string& id) {
  if (state.cleaning.count(id)) return;  // asked twice
  log_line("Dọn bộ nhớ đệm của " + id);
  // Zalo holds its caches open: it ends first, and opens again after.
  const bool running = state.sessions.count(id) > 0;
  // `running` is read before this stop, and the ending looked up after it, since the stop may have
  // just begun one.
  if (running) stop_session(state, id);
  const auto ending = state.ending.find(id);
  // A restart under way opens it again too.
  state.cleaning[id] = running || (ending != state.ending.end() && ending->second.then == AfterEnd::Open);
  // With an ending under way, the clearing follows it and the tick starts it once the processes
  // are gone; with none, it starts now. An account that was running is noted true in
  // state.cleaning and opens again in take_clearing, while one that was closed is noted false and
  // stays closed.
  if (!follow_ending(state, id, AfterEnd::ClearCache)) clear_account_caches(id);
  repaint(state);
}

// Each pass carries out one answer of advance_move. The copy and the emptying run on the storage
// worker and come back later as events of their own; only the writing of the configuration is
// answered within the loop.
void drive_move(AppState& state, MoveEvent event) {
  for (;;) {
    const MoveActions next = advance_move(state, event);
    for (const std::string& line : next.log) log_line(line);
    if (next.start_copy) copy_account_folders(state.moving->journal);
    if (next.use_new_place) use_profiles_dir(state.config.profiles_dir);
    if (next.empty) {
      // A copy of the journal, so that the step set for the worker does not alter the move's own.
      // The step tells whether the accounts had switched to the new place, and so which of the two
      // folders is unused.
      MoveJournal journal = state.moving->journal;
      journal.step = next.switched ? MoveStep::Switched : MoveStep::Copying;
      empty_unused_copy(journal);
    }
    if (!next.write_config) return;
    event = MoveEvent{MoveEvent::Kind::ConfigWritten};
    // The result goes back to advance_move as the next event, failed or not, so that it decides
    // what follows a configuration that could not be written.
    event.written = save_config_now(state, SaveRetry::after_a_pause);
  }
}

// Needs the configuration already loaded, because recovery_for compares the journal with the
// folder it names. Without a journal there is nothing to settle.
void finish_interrupted_move(AppState& state) {
  const auto journal = read_move_journal();
  if (!journal) return;
  const MoveRecovery r = recovery_for(*journal, state.config.profiles_dir);
  // Written only when the recovery picks another folder than the one configured. If the write
  // fails, the function leaves before any emptying and does not remove the journal, so the move
  // can still be settled later.
  if (r.profiles_dir && state.config.profiles_dir != *r.profiles_dir) {
    state.config.profiles_dir = *r.profiles_dir;
    // Until config.json names the copy kept, neither may go.
    if (!save_config_now(state, SaveRetry::after_a_pause)) {
      log_line("Chưa hoàn tất được việc chuyển dữ liệu sang " + journal->to + ": không ghi được config.json");
      return;
    }
  }
  switch (r.outcome) {
    case MoveRecovery::Outcome::Moved:
      log_line("Hoàn tất việc chuyển dữ liệu các tài khoản sang " + journal->to);
      break;
    case MoveRecovery::Outcome::RolledBack:
      log_line("Hoàn tác việc chuyển dữ liệu các tài khoản sang " + journal->to + ", dữ liệu vẫn ở " + journal->from);
      break;
    case MoveRecovery::Outcome::BothKept:
      log_line("Việc chuyển dữ liệu các tài khoản sang " + journal->to +
               " bị ngắt giữa chừng; giữ nguyên cả hai bản, " + journal->from + " và " + journal->to +
               ", Brivan dùng bản trong config.json");
      // Nothing is to be emptied when both copies are kept, so the journal has no further use;
      // left there, it would have the same interruption reported again.
      if (!remove_move_journal()) log_line("Không xóa được " + from_wide(move_journal_path().wstring()));
      break;
  }
  // Last, once the configuration names the folder that is kept.
  if (r.empty) empty_unused_copy(*r.empty);
}

LRESULT on_storage_results() {
  run_with_state([](AppState& state) {
    for (const StorageResult& result : take_storage_results()) {
      // A result holds one kind at a time, so a single branch acts on each. They are taken in the
      // order given, and the window is repainted once after the whole batch.
      if (const auto* report = std::get_if<StorageReport>(&result)) take_report(state, *report);
      if (const auto* cleared = std::get_if<CachesCleared>(&result)) take_clearing(state, *cleared);
      if (const auto* copied = std::get_if<MoveCopied>(&result)) drive_move(state, copied_event(*copied));
      if (const auto* finished = std::get_if<MoveFinished>(&result)) take_emptied(state, *finished);
      if (const auto* deleted = std::get_if<FolderDeleted>(&result)) take_deletion(state, *deleted);
    }
    repaint(state);
  });
  return 0;
}

}  // namespace brivan
