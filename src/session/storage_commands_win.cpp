#include "session/storage_commands_win.h"

#include "session/ending.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/disk_state.h"
#include "state/notifications_win.h"
#include "storage/storage_worker_win.h"
#include "store/log_win.h"

namespace brivan {
namespace {

void take_report(AppState& state, const StorageReport& report) {
  std::vector<std::pair<std::string, DiskUse>> folders;
  for (const FolderMeasured& f : report.folders) folders.emplace_back(f.id, f.use);
  const SpaceNews news = note_disk_report(state, folders, report.space);
  WindowsNotifications sink(state);
  if (news.log) sink.log(*news.log);
  if (news.balloon) sink.show_balloon(news.balloon->first, news.balloon->second);
}

void take_clearing(AppState& state, const CachesCleared& cleared) {
  const auto it = state.cleaning.find(cleared.id);
  const bool reopen = it != state.cleaning.end() && it->second;
  if (it != state.cleaning.end()) state.cleaning.erase(it);
  const auto index = account_index(state.config.accounts, cleared.id);
  if (!index) return;  // deleted meanwhile
  const std::string report = cleared_text(cleared.done.freed_bytes, cleared.done.skipped_files);
  log_line("Dọn bộ nhớ đệm của " + cleared.id + ": " + report.substr(0, report.find('\n')) +
           (cleared.done.skipped_files ? ", bỏ qua " + std::to_string(cleared.done.skipped_files) + " tệp đang dùng"
                                       : ""));
  WindowsNotifications(state).show_balloon(state.config.accounts[*index].name, report);
  measure_account_folders({cleared.id});
  if (reopen) launch_session(state, cleared.id);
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

LRESULT on_storage_results() {
  run_with_state([](AppState& state) {
    for (const StorageResult& result : take_storage_results()) {
      if (const auto* report = std::get_if<StorageReport>(&result)) take_report(state, *report);
      if (const auto* cleared = std::get_if<CachesCleared>(&result)) take_clearing(state, *cleared);
    }
    repaint(state);
  });
  return 0;
}

}  // namespace brivan
