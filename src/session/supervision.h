#pragma once
// Every 400 ms the tick keeps the program's picture of each running Zalo true:
// it finishes the sessions told to end, notices ended sessions, adopts new
// windows, replaces hidden ones, corrects what Zalo did to its window on its own,
// opens queued accounts one at a time, meters each job every 2 seconds, has the
// accounts' folders measured every 30 minutes and when a Zalo ends, and asks
// for a repaint only when the accounts' view has changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/tick_outcome.h"
#include "session/zalo_windows.h"
#include "state/app_core.h"
#include "watcher/detection.h"

namespace brivan {

inline constexpr char kEarlyExitMessage[] =
    "Zalo đã tự thoát ngay sau khi mở. Có thể Zalo không cho chạy nhiều phiên cùng lúc trên máy này. "
    "Bạn thử bấm \"Thử lại\"; nếu vẫn lỗi, hãy cập nhật Zalo PC lên bản mới nhất.";

// Seconds after its start in which a Zalo that shows its window by itself is
// still opening: its window is put back out of view rather than switched to.
inline constexpr long long kOpeningSeconds = 15;

// Whether accounts are opening: queued to open, or started within the last
// kOpeningSeconds.
bool accounts_opening(const AppCore& core, MonotonicTime now);

// Reads and corrects the running Zalos through `windows`; returns what the
// program should do about them.
TickOutcome session_tick(AppCore& core, ZaloWindows& windows, MonotonicTime now);

// One entry for every session with a window; in view only for the selected
// account's, and only while the user looks at it.
std::vector<WatchEntry> build_watch_list(const AppCore& core, bool app_in_view);

}  // namespace brivan
