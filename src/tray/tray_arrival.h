#pragma once
// The tray icon's arrival. Started with Windows, Brivan may come before
// Explorer's notification area is ready: the icon is then tried again every 2
// seconds for 2 minutes (and whenever Explorer says its taskbar is new), the
// failure is logged once, and a balloon raised meanwhile waits for the icon.
#include <chrono>
#include <optional>
#include <string>
#include <utility>


namespace brivan {

using TrayTime = std::chrono::steady_clock::time_point;

inline constexpr std::chrono::seconds kTrayRetryEvery{2};
inline constexpr std::chrono::seconds kTrayRetryFor{120};

struct TrayArrival {
  bool shown = false;
  // Since the first attempt that failed, while the icon is missing.
  std::optional<TrayTime> failing_since;
  TrayTime last_try{};
  bool failure_logged = false;
  // The last balloon raised while the icon was missing: title and text.
  std::optional<std::pair<std::string, std::string>> waiting_balloon;
};

// Whether the icon is missing and another attempt is due.
bool tray_add_due(const TrayArrival& arrival, TrayTime now);

// Notes an attempt's result; the line to log on the first failure of a run of
// failures, nothing otherwise.
std::optional<std::string> note_tray_add(TrayArrival& arrival, bool added, TrayTime now);

}  // namespace brivan
