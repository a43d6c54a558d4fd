/*
 * Works out start-up choices from plain values alone, without touching a window or changing the
 * configuration.
 */
#include "main/startup_plan.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace brivan {

WindowRect initial_window_rect(unsigned system_dpi, int screen_width, int screen_height) {
  // At 144 DPI the wanted size is 1920 × 1230; a 1920 × 1080 screen limits it to 1880 × 1000,
  // placed at (20, 40). A DPI under 96 counts as 96.
  const int d = static_cast<int>(std::max(system_dpi, 96u));
  const int width = std::min(d * 1280 / 96, screen_width - 40);
  const int height = std::min(d * 820 / 96, screen_height - 80);
  return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

std::string debug_optional_path(const std::optional<std::string>& path) {
  if (!path) return "None";
  std::string out = "Some(\"";
  for (char c : *path) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out += "\")";
  return out;
}

std::deque<std::string> build_autostart_queue(const Config& config) {
  std::deque<std::string> queue;
  // Ids already queued; a set keeps this linear in the accounts however many.
  std::unordered_set<std::string_view> queued;
  const auto enqueue = [&](const Account& a) {
    if (a.autostart && queued.insert(a.id).second) queue.push_back(a.id);
  };
  if (config.selected) {
    const auto it = std::find_if(config.accounts.begin(), config.accounts.end(),
                                 [&](const Account& a) { return a.id == *config.selected; });
    if (it != config.accounts.end()) enqueue(*it);
  }
  // The selected account comes round again here and is skipped: a, b, c with c selected gives c,
  // a, b.
  for (const Account& a : config.accounts) enqueue(a);
  return queue;
}

}  // namespace brivan
