#pragma once
// The tick's view of the running Zalos on Windows.
#include "session/zalo_windows.h"

namespace brivan {

struct AppState;

class WindowsZaloWindows : public ZaloWindows {
 public:
  WindowsZaloWindows(AppState& state, NotificationDesk& notifications) : ZaloWindows(notifications), state_(state) {}

  std::vector<std::uint32_t> job_process_ids(Session& s) override;
  void end_zalo_processes(Session& s) override;
  std::vector<std::string> keep_other_programs(Session& s) override;
  std::optional<ZaloStamp> zalo_stamp() override;
  bool pace_processes(const std::vector<std::uint32_t>& pids, bool background) override;
  std::optional<JobSample> sample_job(const Session& s, const std::vector<std::uint32_t>& pids) override;
  unsigned processor_count() override;
  std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                     std::optional<WindowId> exclude) override;
  std::optional<WindowLook> look_at_window(WindowId w) override;
  bool window_hung(WindowId w) override;
  void probe_window(WindowId w) override;
  bool window_off_pane(WindowId w) override;
  bool main_window_visible() override;
  bool main_window_minimised() override;
  bool memory_low() override;
  bool network_up() override;
  bool left_button_down() override;
  std::uint32_t title_unread_count(WindowId w) override;

  void unhide_window(WindowId w) override;
  void adopt_window(Session& s, const WindowCandidate& candidate, bool selected) override;
  void release_window(Session& s) override;
  void rehost_window(Session& s) override;
  void restore_window(WindowId w) override;
  void show_hosted_window(WindowId w) override;
  void park_hosted_window(WindowId w) override;

 private:
  AppState& state_;
};

}  // namespace brivan
