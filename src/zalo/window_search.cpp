/*
 * Narrows the enumerated windows to those that may be a session's main window, then ranks them and
 * returns the first. The tests on process, kind, exclusion and visibility only drop windows; the
 * sort alone decides between those left.
 */
#include "zalo/window_search.h"

#include <algorithm>

namespace brivan {

bool could_be_main_window(const TopLevelWindow& w) {
  if (w.owned || w.tool_window) return false;
  const std::string& c = w.window_class;
  if (c.find("tooltip") != std::string::npos || c.rfind("IME", 0) == 0 || c == "MSCTFIME UI") return false;
  return !w.size_known || (w.width >= 250 && w.height >= 250);
}

std::optional<WindowCandidate> pick_session_window(const std::vector<TopLevelWindow>& windows,
                                                   const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                   std::optional<WindowId> exclude) {
  if (pids.empty()) return std::nullopt;
  std::vector<WindowCandidate> kept;
  for (const TopLevelWindow& w : windows) {
    if (std::find(pids.begin(), pids.end(), w.pid) == pids.end() || !could_be_main_window(w)) continue;
    if (exclude && w.window == *exclude) continue;
    if (!w.visible && !(allow_hidden_titled && !w.title.empty())) continue;
    // An unknown size passed the 250 test, but as area 0 it ranks behind a measured window of
    // equal visibility and class.
    const std::int64_t area = w.size_known ? std::int64_t{w.width} * w.height : 0;
    kept.push_back({w.window_class, w.title, w.window, area, w.visible});
  }
  // Area decides last: a visible Chrome_WidgetWin_1 of 300 × 300 beats a visible 1000 × 800 of
  // another class.
  std::stable_sort(kept.begin(), kept.end(), [](const WindowCandidate& a, const WindowCandidate& b) {
    if (a.visible != b.visible) return a.visible;
    const bool chrome_a = a.window_class == "Chrome_WidgetWin_1", chrome_b = b.window_class == "Chrome_WidgetWin_1";
    if (chrome_a != chrome_b) return chrome_a;
    return a.area > b.area;
  });
  if (kept.empty()) return std::nullopt;
  return kept.front();
}

}  // namespace brivan
