#pragma once
// Which top-level window of a session's processes is Zalo's main window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brivan {

// A window as the program refers to it outside Win32 code (an HWND's value).
using WindowId = std::uintptr_t;

// What the enumeration learned about one top-level window.
struct TopLevelWindow {
  WindowId window = 0;
  std::uint32_t pid = 0;
  bool owned = false;
  bool tool_window = false;
  bool visible = false;
  int width = 0, height = 0;
  // False for a minimised window whose restored size could not be read: its
  // icon's size says nothing about it.
  bool size_known = true;
  std::string window_class;
  std::string title;
};

struct WindowCandidate {
  std::string window_class;
  std::string title;
  WindowId window = 0;
  std::int64_t area = 0;
  bool visible = false;
};

// Keeps the windows of the listed processes that could be a main window (unowned,
// no tool window, tooltip or input-method window, at least 250 × 250 where the
// size is known), other than
// `exclude`, that are visible or (when allowed) hidden with a title; then prefers
// visible, then class "Chrome_WidgetWin_1", then larger, keeping enumeration order
// among equals.
std::optional<WindowCandidate> pick_session_window(const std::vector<TopLevelWindow>& windows,
                                                   const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                   std::optional<WindowId> exclude);

// Whether a window of this kind can be a session's main window at all; cheap tests
// first so the enumeration reads texts only for windows of the session.
bool could_be_main_window(const TopLevelWindow& w);

}  // namespace brivan
