#include "session/ending.h"

#include <vector>

#include "store/accounts.h"
#include "zalo/zalo_processes.h"

namespace brivan {

bool leave_other_programs(const std::string& id, Session& s, ZaloWindows& windows) {
  const std::vector<std::string> others = windows.keep_other_programs(s);
  if (!others.empty()) windows.notifications.log(left_programs_line(id, others));
  return !others.empty();
}

void begin_ending(AppCore& core, const std::string& id, MonotonicTime now) {
  // Caches being cleared still are; Zalo no longer opens after them. (First:
  // `id` may be the key of the session about to be taken out of the map.)
  if (const auto it = core.cleaning.find(id); it != core.cleaning.end()) it->second = false;
  if (auto node = core.sessions.extract(id)) {
    core.ending.insert_or_assign(id, EndingSession{std::move(node.mapped()), now, AfterEnd::Nothing});
  } else if (const auto it = core.ending.find(id); it != core.ending.end() && it->second.then != AfterEnd::ClearCache) {
    it->second.then = AfterEnd::Nothing;
  }
}

bool follow_ending(AppCore& core, const std::string& id, AfterEnd then) {
  const auto it = core.ending.find(id);
  if (it == core.ending.end()) return false;
  it->second.then = then;
  return true;
}

TickOutcome finish_endings(AppCore& core, ZaloWindows& windows, MonotonicTime now) {
  std::vector<std::pair<std::string, AfterEnd>> finished;
  for (auto it = core.ending.begin(); it != core.ending.end();) {
    Session& s = it->second.session;
    const std::size_t left = windows.job_process_ids(s).size();
    if (left > 0 && now - it->second.since < kEndingLimit) {
      ++it;
      continue;
    }
    // Once more for a process Zalo started while it was ending.
    if (left > 0) windows.end_zalo_processes(s);
    windows.notifications.log("Đã tắt phiên " + it->first + ": " +
                              (left ? "buộc tắt sau " + std::to_string(kEndingLimit.count()) + " giây (" +
                                          std::to_string(left) + " tiến trình)"
                                    : std::string("Zalo đã tự đóng")));
    leave_other_programs(it->first, s, windows);
    finished.emplace_back(it->first, it->second.then);
    it = core.ending.erase(it);  // closes the job, ending what is left of Zalo
  }
  TickOutcome out;
  for (const auto& [id, then] : finished) {
    const auto& accounts = core.config.accounts;
    // A folder that an account of the list names again is that account's now.
    const bool folder = has_own_folder(accounts, id);
    if (then == AfterEnd::ClearCache) {
      folder ? out.clear_cache.push_back(id) : void(core.cleaning.erase(id));
      continue;
    }
    if (then == AfterEnd::RemoveFolder) {
      if (folder) out.remove_folder.push_back(id);
      continue;
    }
    // What this Zalo left in its folder is measured, now that nothing writes there.
    if (folder) out.measure_folder(id);
    if (then == AfterEnd::Open && account_index(accounts, id)) out.launch.push_back(id);
  }
  return out;
}

void end_every_session(AppCore& core, MonotonicTime now) {
  core.autostart_queue.clear();
  while (!core.sessions.empty()) begin_ending(core, core.sessions.begin()->first, now);
  // Nothing starts a Zalo or a clearing that the quit would cut short.
  for (auto& [id, e] : core.ending) {
    if (e.then == AfterEnd::Open || e.then == AfterEnd::ClearCache) e.then = AfterEnd::Nothing;
  }
  core.cleaning.clear();
}

}  // namespace brivan
