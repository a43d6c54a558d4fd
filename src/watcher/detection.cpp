#include "watcher/detection.h"

#include <algorithm>
#include <utility>

namespace brivan {
namespace {

constexpr std::size_t kMaxChangedRows = 4;

bool own_message(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  const std::string_view t = start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
  for (std::string_view prefix : {"Bạn:", "Bạn :", "You:"}) {
    if (t.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// A row belongs to the one above it when it is 5 to 39 pixels lower.
bool close_below(const ConversationRow& upper, const ConversationRow& lower) {
  const std::int32_t d = lower.top - upper.top;
  return d >= 5 && d <= 39;
}

// Needs rows sorted by top. With tops 100, 120 and 172, a new row at 120 takes the one at 100 as
// its title, and a new row at 100 becomes the title of the one at 120. The row at 172 is 52 below
// its neighbour, so its title stays empty.
NewMessageEvent event_for(const std::string& account, const std::vector<ConversationRow>& rows, std::size_t w) {
  if (w > 0 && close_below(rows[w - 1], rows[w])) return {account, rows[w - 1].text, rows[w].text};
  if (w + 1 < rows.size() && close_below(rows[w], rows[w + 1])) return {account, rows[w].text, rows[w + 1].text};
  return {account, "", rows[w].text};
}

}  // namespace

void WatcherShared::publish_watch_list(std::vector<WatchEntry> list) {
  // Takes over the old list so that its entries are freed after the lock is released.
  std::vector<WatchEntry> old;
  {
    std::lock_guard lock(mutex_);
    old.swap(watch_list_);
    watch_list_ = std::move(list);
  }
}

std::vector<WatchEntry> WatcherShared::copy_watch_list() {
  std::lock_guard lock(mutex_);
  return watch_list_;
}

void WatcherShared::append_events(std::vector<NewMessageEvent> events) {
  std::lock_guard lock(mutex_);
  for (auto& e : events) events_.push_back(std::move(e));
}

std::vector<NewMessageEvent> WatcherShared::take_events() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void WatcherShared::publish_lists_missing(std::set<std::string> accounts) {
  std::lock_guard lock(mutex_);
  lists_missing_ = std::move(accounts);
}

std::optional<std::set<std::string>> WatcherShared::take_lists_missing() {
  std::lock_guard lock(mutex_);
  return std::exchange(lists_missing_, std::nullopt);
}

void WatcherShared::wake(const std::string& account_id) {
  {
    std::lock_guard lock(mutex_);
    woken_.insert(account_id);
  }
  // Both waits share this condition variable, so waking a single waiter could rouse the wrong one.
  changed_.notify_all();
}

void WatcherShared::request_stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
}

WatchWork WatcherShared::wait_for_work(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so a wake that came during a pass is not lost.
  changed_.wait_until(lock, deadline, [&] { return stop_ || !woken_.empty(); });
  return {stop_, std::exchange(woken_, {})};
}

void WatcherShared::mark_finished() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

bool WatcherShared::wait_finished(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return finished_; });
}

std::vector<NewMessageEvent> Detector::pass(const std::vector<WatchEntry>& list, WindowReader& reader) {
  const auto listed = [&](const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const WatchEntry& e) { return e.account_id == id; });
  };
  std::erase_if(snapshots_, [&](const auto& kv) { return !listed(kv.first); });
  std::erase_if(empty_list_accounts_, [&](const std::string& id) { return !listed(id); });
  std::vector<NewMessageEvent> events;
  for (const WatchEntry& entry : list) {
    if (!reader.window_exists(entry.window)) continue;
    const RowsRead read = reader.read(entry);
    if (!read.ok) continue;  // the reader logged it; nothing changes for the account
    if (auto e = process(entry, read, reader)) events.push_back(std::move(*e));
  }
  return events;
}

std::optional<NewMessageEvent> Detector::process(const WatchEntry& entry, const RowsRead& read, WindowReader& reader) {
  const std::string& id = entry.account_id;
  if (read.rows.empty()) {
    // Logged once per run of empty reads. The snapshot stays, so rows that come back are compared
    // with those from before.
    if (empty_list_accounts_.insert(id).second) {
      reader.log(id + ": chưa đọc được dòng chữ nào trong danh sách hội thoại (có thể đang ở màn hình đăng nhập)");
    }
    return std::nullopt;
  }
  // Has to run before snapshots_[id] creates the entry, or a first read would go unlogged.
  if (empty_list_accounts_.erase(id) > 0 || !snapshots_.count(id)) {
    reader.log(id + ": đọc được " + std::to_string(read.rows.size()) + " dòng trong danh sách hội thoại (" +
               std::to_string(read.milliseconds) + " ms)");
  }
  std::set<std::string> norms;
  for (const ConversationRow& r : read.rows) norms.insert(r.norm);
  ListSnapshot& snapshot = snapshots_[id];
  if (!snapshot.initialised || entry.in_view) {
    snapshot.norms = std::move(norms);
    snapshot.initialised = true;
    return std::nullopt;
  }

  std::vector<std::size_t> changed, incoming;
  for (std::size_t i = 0; i < read.rows.size(); ++i) {
    if (snapshot.norms.count(read.rows[i].norm)) continue;
    // The user's own new rows count towards the reload limit too.
    changed.push_back(i);
    if (!own_message(read.rows[i].text)) incoming.push_back(i);
  }
  std::optional<NewMessageEvent> event;
  if (changed.size() > kMaxChangedRows) {
    reader.log(id + ": " + std::to_string(changed.size()) + " dòng thay đổi cùng lúc, coi như tải lại danh sách");
  } else if (!incoming.empty()) {
    event = event_for(id, read.rows, incoming.front());
  }
  // Replaced after a reload as well, or the same rows would count as changed again at the next
  // read.
  snapshot.norms = std::move(norms);
  return event;
}

}  // namespace brivan
