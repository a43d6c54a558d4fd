#pragma once
// What the tick wants done once it has returned. Opening a Zalo, selecting an
// account or repainting repositions windows, posts focus requests and derives
// the view again; done inside the tick they would change what it is still
// reading, so the tick only says what it wants and the caller does it after.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "watcher/detection.h"

namespace brivan {

// Why an account rests: the user's "Cho nghỉ ngay", out of use for its own
// minutes, a check-in that found nothing new, or Windows low on memory.
enum class RestReason { ByUser, OutOfUse, NothingNew, LowMemory };
struct RestOrder {
  std::string id;
  RestReason reason;
};

struct TickOutcome {
  // Accounts to open, in this order.
  std::vector<std::string> launch;
  // Accounts whose Zalo rests now.
  std::vector<RestOrder> rest;
  // The resting account that checks in: opened quietly, out of view.
  std::optional<std::string> check_in;
  // Deleted accounts whose Zalo is gone: their folders go now.
  std::vector<std::string> remove_folder;
  // Accounts whose folders the storage thread measures.
  std::vector<std::string> measure;
  // Accounts whose caches the storage thread clears, their Zalo gone; what
  // follows is in `cleaning`.
  std::vector<std::string> clear_cache;
  // The account whose Zalo showed its window by itself, when attached.
  std::optional<std::string> select;
  // Accounts whose conversations the watcher reads now rather than in its turn.
  std::vector<std::string> wake_watcher;
  // The windows the watcher reads, replacing its list; nothing leaves it as it is.
  std::optional<std::vector<WatchEntry>> watch_list;
  // The keyboard goes back to the selected account's Zalo: another one took it.
  bool refocus = false;
  // The accounts' view has changed.
  bool repaint = false;

  void measure_folder(const std::string& id) {
    if (std::find(measure.begin(), measure.end(), id) == measure.end()) measure.push_back(id);
  }
};

}  // namespace brivan
