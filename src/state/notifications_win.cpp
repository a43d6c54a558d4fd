#include "state/notifications_win.h"

#include "base/wall_time_win.h"
#include "program/log_win.h"
#include "state/app_state_win.h"
#include "tray/tray_win.h"

namespace brivan {

bool WindowsNotifications::app_in_view() { return brivan::app_in_view(state_); }

void WindowsNotifications::show_balloon(const std::string& title, const std::string& text) {
  brivan::show_balloon(state_.tray, state_.main_window, title, text);
}

void WindowsNotifications::flash_main_window() {
  FLASHWINFO flash{sizeof flash, state_.main_window, FLASHW_TRAY | FLASHW_TIMERNOFG, 3, 0};
  FlashWindowEx(&flash);
}

void WindowsNotifications::set_tray_tooltip(const std::string& text) {
  brivan::set_tray_tooltip(state_.main_window, text);
}

void WindowsNotifications::repaint() { brivan::repaint(state_); }

void WindowsNotifications::log(const std::string& line) { log_line(line); }

WallTime WindowsNotifications::wall_now() { return brivan::wall_now(); }

void WindowsNotifications::set_taskbar_count(std::uint32_t total) {
  state_.taskbar_badge.show(state_.main_window, badge_text(total));
}

}  // namespace brivan
