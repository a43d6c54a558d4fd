#include "session/zalo_windows_win.h"

#include <algorithm>

#include "base/file_win.h"
#include "base/network_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "state/app_state_win.h"
#include "state/placement_win.h"
#include "state/zalo_focus_win.h"
#include "zalo/hosting_win.h"
#include "zalo/job_meter_win.h"
#include "zalo/process_pace_win.h"
#include "zalo/title_count.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"
#include "zalo/window_search_win.h"
#include "zalo/zalo_processes_win.h"
#include "zalo/zalo_stamp_win.h"

namespace brivan {

std::vector<std::uint32_t> WindowsZaloWindows::job_process_ids(Session& s) { return zalo_process_ids(s); }
void WindowsZaloWindows::end_zalo_processes(Session& s) { brivan::end_zalo_processes(s); }
std::vector<std::string> WindowsZaloWindows::keep_other_programs(Session& s) { return brivan::keep_other_programs(s); }
std::optional<ZaloStamp> WindowsZaloWindows::zalo_stamp() {
  return state_.zalo_exe ? read_zalo_stamp(*state_.zalo_exe) : std::nullopt;
}
bool WindowsZaloWindows::pace_processes(const std::vector<std::uint32_t>& pids, bool background) {
  return brivan::pace_processes(pids, background);
}
std::optional<JobSample> WindowsZaloWindows::sample_job(const Session& s, const std::vector<std::uint32_t>& pids) {
  return brivan::sample_job(s.job.get(), pids);
}
unsigned WindowsZaloWindows::processor_count() { return brivan::processor_count(); }

std::optional<WindowCandidate> WindowsZaloWindows::find_session_window(const std::vector<std::uint32_t>& pids,
                                                                       bool allow_hidden_titled,
                                                                       std::optional<WindowId> exclude) {
  return brivan::find_session_window(pids, allow_hidden_titled, exclude);
}

std::optional<WindowLook> WindowsZaloWindows::look_at_window(WindowId w) {
  const HWND window = to_hwnd(w);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (!style && !IsWindow(window)) return std::nullopt;
  return WindowLook{(style & WS_VISIBLE) != 0, (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0};
}

bool WindowsZaloWindows::window_hung(WindowId w) { return IsHungAppWindow(to_hwnd(w)); }
void WindowsZaloWindows::probe_window(WindowId w) { brivan::probe_window(to_hwnd(w)); }

bool WindowsZaloWindows::window_off_pane(WindowId w) {
  RECT window{}, pane{};
  GetWindowRect(to_hwnd(w), &window);
  GetWindowRect(state_.pane_window, &pane);
  return !EqualRect(&window, &pane);
}

bool WindowsZaloWindows::main_window_visible() { return IsWindowVisible(state_.main_window); }
bool WindowsZaloWindows::main_window_minimised() { return IsIconic(state_.main_window); }

bool WindowsZaloWindows::memory_low() {
  // BRIVAN_TEST_LOW_MEMORY=1 stands for it in the tests: Wine never signals it.
  static const bool pretend = environment_variable(L"BRIVAN_TEST_LOW_MEMORY") == L"1";
  static const unique_handle low(CreateMemoryResourceNotification(LowMemoryResourceNotification));
  BOOL state = FALSE;
  return pretend || (low && QueryMemoryResourceNotification(low.get(), &state) && state);
}
bool WindowsZaloWindows::network_up() {
  // While the file BRIVAN_TEST_NETWORK_DOWN_FILE names exists, the tests'
  // network is down: Wine's always follows the machine's.
  static const std::wstring down = environment_variable(L"BRIVAN_TEST_NETWORK_DOWN_FILE").value_or(L"");
  if (!down.empty() && GetFileAttributesW(down.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return brivan::network_up();
}
bool WindowsZaloWindows::left_button_down() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

std::uint32_t WindowsZaloWindows::title_unread_count(WindowId w) {
  wchar_t title[256] = {};
  const int n = GetWindowTextW(to_hwnd(w), title, 256);
  return brivan::title_unread_count(from_wide(title, static_cast<std::size_t>(std::max(n, 0))));
}

void WindowsZaloWindows::unhide_window(WindowId w) { ShowWindow(to_hwnd(w), SW_SHOW); }

void WindowsZaloWindows::adopt_window(Session& s, const WindowCandidate& candidate, bool selected) {
  brivan::adopt_window(s, candidate, state_.config.embed, state_.pane_window, state_.main_window, selected);
  if (selected) request_zalo_focus();
}

void WindowsZaloWindows::release_window(Session& s) { brivan::release_window(s); }

void WindowsZaloWindows::rehost_window(Session& s) {
  brivan::release_window(s);
  host_window(s, state_.config.embed, state_.pane_window, state_.main_window);
}

void WindowsZaloWindows::restore_window(WindowId w) {
  restore_hosted_window(to_hwnd(w), state_.config.embed, state_.pane_window);
}

void WindowsZaloWindows::show_hosted_window(WindowId w) { place_hosted_window(state_, w, true); }
void WindowsZaloWindows::park_hosted_window(WindowId w) { place_hosted_window(state_, w, false); }

}  // namespace brivan
