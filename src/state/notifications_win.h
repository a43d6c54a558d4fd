#pragma once
// The notification rules' view of Windows: the tray, the taskbar and the log.
#include "state/notifications.h"

namespace brivan {

struct AppState;

class WindowsNotifications : public NotificationDesk {
 public:
  explicit WindowsNotifications(AppState& state) : state_(state) {}
  bool app_in_view() override;
  void show_balloon(const std::string& title, const std::string& text) override;
  void flash_main_window() override;
  void set_tray_tooltip(const std::string& text) override;
  void repaint() override;
  void log(const std::string& line) override;
  WallTime wall_now() override;
  void set_taskbar_count(std::uint32_t total) override;

 private:
  AppState& state_;
};

}  // namespace brivan
