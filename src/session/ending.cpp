#include "session/ending.h"

#include <vector>

#include "store/accounts.h"

namespace brivan {

void begin_ending(AppCore& core, const std::string& id, MonotonicTime now) {
  if (auto node = core.sessions.extract(id)) {
    core.ending.insert_or_assign(id, EndingSession{std::move(node.mapped()), now, AfterEnd::Nothing});
  } else {
    follow_ending(core, id, AfterEnd::Nothing);
  }
}

bool follow_ending(AppCore& core, const std::string& id, AfterEnd then) {
  const auto it = core.ending.find(id);
  if (it == core.ending.end()) return false;
  it->second.then = then;
  return true;
}

void finish_endings(AppCore& core, SessionDesktop& desktop, MonotonicTime now) {
  std::vector<std::pair<std::string, AfterEnd>> finished;
  for (auto it = core.ending.begin(); it != core.ending.end();) {
    const std::size_t left = desktop.job_process_ids(it->second.session).size();
    if (left > 0 && now - it->second.since < kEndingLimit) {
      ++it;
      continue;
    }
    desktop.log("Đã tắt phiên " + it->first +
                (left ? " (" + std::to_string(left) + " tiến trình chưa kết thúc sau 3 giây, đóng job)" : ""));
    finished.emplace_back(it->first, it->second.then);
    it = core.ending.erase(it);  // closes the job, ending anything left in it
  }
  for (const auto& [id, then] : finished) {
    const auto& accounts = core.config.accounts;
    if (then == AfterEnd::Open && account_index(accounts, id)) desktop.launch_session(id);
    // A folder that an account of the list names again is that account's now.
    if (then == AfterEnd::RemoveFolder && has_own_folder(accounts, id)) desktop.remove_account_folder(id);
  }
}

void begin_quitting(AppCore& core, MonotonicTime now) {
  core.autostart_queue.clear();
  while (!core.sessions.empty()) begin_ending(core, core.sessions.begin()->first, now);
  for (auto& [id, e] : core.ending) {
    if (e.then == AfterEnd::Open) e.then = AfterEnd::Nothing;
  }
}

}  // namespace brivan
