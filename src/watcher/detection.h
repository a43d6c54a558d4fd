#pragma once
// Telling a new incoming message apart from a first read, a reload, a window the
// user is looking at and the user's own replies; one event per account and pass.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "watcher/rows.h"
#include "zalo/window_search.h"

namespace brivan {

struct WatchEntry {
  std::string account_id;
  WindowId window = 0;
  bool in_view = false;
  bool operator==(const WatchEntry&) const = default;
};

struct NewMessageEvent {
  std::string account_id;
  std::string title;  // the conversation's name; empty when none was found beside the message
  std::string text;   // the preview line
  bool operator==(const NewMessageEvent&) const = default;
};

// What wakes the watcher thread before its time: accounts to read at once, or
// the request to stop.
struct WatchWork {
  bool stop = false;
  std::set<std::string> woken;
};

// The one record the watcher thread shares with the UI thread. The lock is held
// only to copy, replace, append or take; the watcher waits for work without it.
class WatcherShared {
 public:
  void publish_watch_list(std::vector<WatchEntry> list);
  std::vector<WatchEntry> copy_watch_list();
  void append_events(std::vector<NewMessageEvent> events);
  std::vector<NewMessageEvent> take_events();
  // The accounts whose Zalo showed no conversation list at its last read: a
  // sign-in screen, or a list still loading. Taken only when it has changed.
  void publish_lists_missing(std::set<std::string> accounts);
  std::optional<std::set<std::string>> take_lists_missing();

  // The UI thread has a reason to think the account has a new message.
  void wake(const std::string& account_id);
  void request_stop();
  // Waits until `deadline`, an account is woken or a stop is asked for; takes the woken accounts.
  WatchWork wait_for_work(std::chrono::steady_clock::time_point deadline);
  // The watcher thread has let go of everything and is about to end.
  void mark_finished();
  bool wait_finished(std::chrono::milliseconds limit);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WatchEntry> watch_list_;
  std::vector<NewMessageEvent> events_;
  std::optional<std::set<std::string>> lists_missing_;
  std::set<std::string> woken_;
  bool stop_ = false;
  bool finished_ = false;
};

// One read of one window: the rows, or what went wrong.
struct RowsRead {
  bool ok = false;
  std::vector<ConversationRow> rows;
  long long milliseconds = 0;
};

// What a pass asks of the platform.
class WindowReader {
 public:
  virtual ~WindowReader() = default;
  virtual bool window_exists(WindowId window) = 0;
  // A failed read logs its own error line.
  virtual RowsRead read(const WatchEntry& entry) = 0;
  virtual void log(const std::string& line) = 0;
};

struct ListSnapshot {
  std::set<std::string> norms;
  bool initialised = false;
};

// The watcher's memory of each account's list.
class Detector {
 public:
  // One pass over the watch list; the events found, in watch-list order.
  std::vector<NewMessageEvent> pass(const std::vector<WatchEntry>& list, WindowReader& reader);
  // The accounts whose last read found the window without a conversation list.
  const std::set<std::string>& lists_missing() const { return empty_list_accounts_; }

 private:
  std::optional<NewMessageEvent> process(const WatchEntry& entry, const RowsRead& read, WindowReader& reader);

  std::map<std::string, ListSnapshot> snapshots_;
  std::set<std::string> empty_list_accounts_;
};

}  // namespace brivan
