#pragma once
// Everything the UI thread knows while Brivan runs, in one record that lives in a
// cell owned by the UI thread (see StateCell for the borrowing rule).
#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "main/config.h"
#include "main/state_cell.h"

namespace brivan {

using MonotonicTime = std::chrono::steady_clock::time_point;

struct AppState {
  Config config;
  // The Zalo.exe to launch; empty while Zalo PC has not been found.
  std::optional<std::string> zalo_exe;
  bool hidden_in_tray = false;
  unsigned dpi = 96;

  // Windows destroy themselves; these are not owners.
  HWND main_window = nullptr;
  HWND pane_window = nullptr;
  HWND tooltip = nullptr;

  // Accounts still to open on their own after start-up, front first.
  std::deque<std::string> autostart_queue;
  MonotonicTime last_autostart;
};

// The UI thread's cell; empty until start-up has built the state.
StateCell<AppState>& app_state_cell();

}  // namespace brivan
