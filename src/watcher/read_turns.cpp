#include "watcher/read_turns.h"

#include <algorithm>

namespace brivan {

std::chrono::seconds read_pause_after(int failures) {
  if (failures >= 5) return std::chrono::seconds(60);
  return std::chrono::seconds(5 << std::max(failures - 1, 0));
}

std::vector<NewMessageEvent> ReadTurns::pass(Detector& detector, const std::vector<WatchEntry>& list,
                                             MonotonicTime now, const std::set<std::string>& woken) {
  std::erase_if(turns_, [&](const auto& kv) {
    return std::none_of(list.begin(), list.end(), [&](const WatchEntry& e) { return e.account_id == kv.first; });
  });
  now_ = now;
  woken_ = woken;
  std::vector<WatchEntry> ordered = list;
  std::stable_partition(ordered.begin(), ordered.end(), [&](const WatchEntry& e) {
    const auto turn = turns_.find(e.account_id);
    return turn == turns_.end() || turn->second.failures == 0;
  });
  return detector.pass(ordered, *this);
}

MonotonicTime ReadTurns::next_turn(MonotonicTime now) const {
  MonotonicTime next = now + kReadPeriod;
  for (const auto& [id, turn] : turns_) next = std::min(next, turn.due);
  return std::max(next, now);
}

RowsRead ReadTurns::read(const WatchEntry& entry) {
  Turn& turn = turns_[entry.account_id];
  const bool woken = woken_.count(entry.account_id) && turn.failures == 0;
  // An account due a moment after the pass began is read in it, rather than
  // in a pass of its own just after: the turns of accounts read in one pass stay
  // together, and an account read last after a time-out keeps nobody waiting.
  if (now_ + kReadPeriod / 10 < turn.due && !woken) return {};
  RowsRead read = reader_.read(entry);
  const std::string& id = entry.account_id;
  if (read.ok) {
    if (turn.failures > 0) reader_.log(id + ": đọc được giao diện trở lại sau " + std::to_string(turn.failures) + " lần lỗi");
    turn = Turn{now_ + kReadPeriod, 0};
  } else {
    if (++turn.failures == 1) {
      reader_.log(id + ": tạm dừng đọc giao diện, thử lại sau 5, 10, 20, 40 giây rồi mỗi phút một lần");
    }
    turn.due = now_ + read_pause_after(turn.failures);
  }
  return read;
}

}  // namespace brivan
