#include "session/zalo_update.h"

#include <algorithm>

#include "store/accounts.h"

namespace brivan {
namespace {

std::string id_list(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ", ") + id;
  return out;
}

// Whether a Zalo of the account's may run: it is in the list, has none running
// or ending, and Brivan is not quitting.
bool may_run(const AppCore& core, const std::string& id) {
  return !core.quitting && account_index(core.config.accounts, id) && !core.sessions.count(id) &&
         !core.ending.count(id);
}

// A Zalo in a remembered job is the copy an updater started there (or one Zalo
// started again by itself): its account takes it as a session that has just
// started, or, with a Zalo of its own already, it is ended.
void take_back(AppCore& core, ZaloWindows& windows, MonotonicTime now) {
  for (ExitedZalo& e : core.exited) {
    if (!e.session || windows.job_process_ids(*e.session).empty()) continue;
    if (!may_run(core, e.id)) {
      windows.notifications.log(e.id + ": thêm một Zalo sau khi cập nhật, đã tắt bản thừa");
      windows.end_zalo_processes(*e.session);
      e.session.reset();
      continue;
    }
    // A new start in the old job: its process list carries over, nothing else.
    Session s{now, std::move(e.session->job)};
    s.pid = e.session->pid;
    s.zalo_folder = std::move(e.session->zalo_folder);
    s.zalo_process = std::move(e.session->zalo_process);
    // Programs were left in the job: it ends with Brivan again once they have gone.
    s.kill_on_close = e.session->kill_on_close;
    s.started_from = windows.zalo_stamp();
    e.session.reset();
    windows.notifications.log(e.id + ": Zalo đã mở lại sau khi cập nhật");
    core.sessions.emplace(e.id, std::move(s));
    if (core.zalo_update) std::erase(core.zalo_update->reopen, e.id);
  }
}

// Zalo.exe changed (or cannot be read) since an ended Zalo started from it:
// the accounts it ended wait for the update instead of counting as stopped.
void begin_if_changed(AppCore& core, const std::optional<ZaloStamp>& stamp, ZaloWindows& windows, MonotonicTime now) {
  ZaloUpdate update{{}, stamp, now};
  for (const ExitedZalo& e : core.exited) {
    if (!e.started_from || e.started_from == stamp || !may_run(core, e.id)) continue;
    if (!update.reopens(e.id)) update.reopen.push_back(e.id);
  }
  if (update.reopen.empty()) return;
  for (const std::string& id : update.reopen) core.open_errors.erase(id);
  windows.notifications.log("Zalo đang cập nhật: " + id_list(update.reopen) + " sẽ mở lại khi cập nhật xong");
  core.zalo_update = std::move(update);
}

// Zalo.exe has settled: the accounts open again one at a time, as at start-up.
void finish(AppCore& core, ZaloWindows& windows, MonotonicTime now) {
  std::vector<std::string> opened;
  for (const std::string& id : core.zalo_update->reopen) {
    auto& queue = core.autostart_queue;
    if (!may_run(core, id) || std::find(queue.begin(), queue.end(), id) != queue.end()) continue;
    queue.push_back(id);
    opened.push_back(id);
  }
  windows.notifications.log("Zalo đã cập nhật xong" + (opened.empty() ? "" : ", mở lại " + id_list(opened)));
  core.zalo_update.reset();
  // Those exits were the update's. A copy the updater starts late still finds
  // its account's job for a while.
  std::erase_if(core.exited, [](const ExitedZalo& e) { return !e.session; });
  for (ExitedZalo& e : core.exited) {
    e.started_from.reset();
    e.forget_at = now + kExitRemembered;
  }
}

}  // namespace

bool note_exit(AppCore& core, const std::string& id, Session session, bool programs_left, MonotonicTime now) {
  ExitedZalo exited{id, session.started_from, now + kExitRemembered, std::nullopt};
  // Its window's host goes now: empty, it would cover the pane's notice.
  session.host.reset();
  if (programs_left) exited.session = std::move(session);
  core.exited.push_back(std::move(exited));
  if (!core.zalo_update) return false;
  if (!core.zalo_update->reopens(id)) core.zalo_update->reopen.push_back(id);
  return true;
}

void watch_zalo_update(AppCore& core, ZaloWindows& windows, MonotonicTime now) {
  if (core.exited.empty() && !core.zalo_update) return;
  take_back(core, windows, now);
  const std::optional<ZaloStamp> stamp = windows.zalo_stamp();
  if (!core.zalo_update) {
    begin_if_changed(core, stamp, windows, now);
  } else if (!stamp || stamp != core.zalo_update->seen) {
    core.zalo_update->seen = stamp;
    core.zalo_update->unchanged_since = now;
  } else if (now - core.zalo_update->unchanged_since >= kUpdateSettled) {
    finish(core, windows, now);
  }
  // Forgetting an exit closes the job kept with it; the programs in it stay.
  if (!core.zalo_update) std::erase_if(core.exited, [&](const ExitedZalo& e) { return now >= e.forget_at; });
}

}  // namespace brivan
