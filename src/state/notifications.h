#pragma once
// What a new message does: an unread mark, a log line, the tray tooltip, and a
// balloon that names the account, at most one per account every 8 seconds with
// the rest summed up; none for a muted or snoozed account, and during quiet
// hours one summary when they end.
#include <cstdint>
#include <string>

#include "state/app_core.h"

namespace brivan {

// What the notification rules ask of the rest of the program, and the two facts
// they read from it (whether the user looks, and the calendar clock): a desk,
// as the commands' is.
class NotificationDesk {
 public:
  virtual ~NotificationDesk() = default;
  // Whether the user is looking at the selected account right now.
  virtual bool app_in_view() = 0;
  virtual void show_balloon(const std::string& title, const std::string& text) = 0;
  virtual void flash_main_window() = 0;
  virtual void set_tray_tooltip(const std::string& text) = 0;
  virtual void repaint() = 0;
  virtual void log(const std::string& line) = 0;
  // The calendar clock, read for snoozes and quiet hours.
  virtual WallTime wall_now() = 0;
  // The number on the taskbar button; 0 removes it.
  virtual void set_taskbar_count(std::uint32_t total) = 0;
};

// The first n characters with trailing white space removed and "…" added, when
// the text is longer than n characters; otherwise the text.
std::string truncate_chars(const std::string& text, std::size_t n);

void on_new_message(AppCore& core, NotificationDesk& desk, const std::string& account_id, const std::string& title,
                    const std::string& text, MonotonicTime now);
// A Zalo window of the account asked the taskbar to flash: a new message, unless
// the user is looking at the account or it is marked or noted already. Noted,
// it becomes a balloon 3 seconds later unless the watcher names the message
// first; true when it was noted, and the watcher should read the account now.
bool note_flash(AppCore& core, NotificationDesk& desk, const std::string& account_id, MonotonicTime now);
// Zalo opened with messages waiting (a resting account's check-in found them):
// the account is marked and the usual balloon says how many, unless the user
// looks at it or the watcher has told of them already.
void note_waiting_messages(AppCore& core, NotificationDesk& desk, const std::string& account_id, std::uint32_t count,
                           MonotonicTime now);
void show_new_message_notification(AppCore& core, NotificationDesk& desk, const std::string& account_id,
                                   std::uint32_t count, const std::string& title, const std::string& text,
                                   MonotonicTime now);

std::string tray_tooltip_text(const AppCore& core);
void update_tray_tooltip(const AppCore& core, NotificationDesk& desk);

// The tick's duties, in this order.
void clear_viewed_unread(AppCore& core, NotificationDesk& desk);
void flush_held_notifications(AppCore& core, NotificationDesk& desk, MonotonicTime now);
void fire_flash_fallbacks(AppCore& core, NotificationDesk& desk, MonotonicTime now);
// Notices the end of quiet hours and shows one balloon for what they kept silent.
void end_quiet_hours(AppCore& core, NotificationDesk& desk);

// What waits, for the taskbar button: every account's unread number, or 1 for an
// account with a new-message mark and no number.
std::uint32_t waiting_total(const AppCore& core);
// Sets the taskbar button's number when the total has changed.
void update_taskbar_count(AppCore& core, NotificationDesk& desk);
// A count as badges show it: "" for 0, then "1" … "99", then "99+".
std::string badge_text(std::uint32_t count);

}  // namespace brivan
