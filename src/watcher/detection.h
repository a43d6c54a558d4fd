#pragma once
// Telling a new incoming message apart from a first read, a reload, a window the
// user is looking at and the user's own replies; one event per account and pass.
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

// The one record the watcher thread shares with the UI thread. The lock is held
// only to copy, replace, append or take.
class WatcherShared {
 public:
  void publish_watch_list(std::vector<WatchEntry> list);
  std::vector<WatchEntry> copy_watch_list();
  void append_events(std::vector<NewMessageEvent> events);
  std::vector<NewMessageEvent> take_events();

 private:
  std::mutex mutex_;
  std::vector<WatchEntry> watch_list_;
  std::vector<NewMessageEvent> events_;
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

 private:
  std::optional<NewMessageEvent> process(const WatchEntry& entry, const RowsRead& read, WindowReader& reader);

  std::map<std::string, ListSnapshot> snapshots_;
  std::set<std::string> empty_list_accounts_;
};

}  // namespace brivan
