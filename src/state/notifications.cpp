#include "state/notifications.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/unicode.h"
#include "base/utf.h"
#include "program/product.h"
#include "state/quiet.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

constexpr auto kBalloonInterval = 8s;
constexpr auto kFlashWait = 3s;

const Account* find_account(const AppCore& core, const std::string& id) {
  const auto i = account_index(core.config.accounts, id);
  return i ? &core.config.accounts[*i] : nullptr;
}

// No balloon and no flash for the account at all, quiet hours aside.
bool silenced(const AppCore& core, const Account& account, const WallTime& now) {
  return !core.config.notify || account.muted || is_snoozed(account, now);
}

void tally_quiet_messages(AppCore& core, const std::string& id, std::uint32_t count) {
  for (QuietTally& t : core.quiet_tally) {
    if (t.account_id == id) {
      t.count += count;
      return;
    }
  }
  core.quiet_tally.push_back({id, count});
}

// The selected account while the user looks at the window: what comes for it is
// seen as it comes.
bool looked_at(const AppCore& core, NotificationDesk& desk, const std::string& id) {
  return selected_account_id(core) == id && desk.app_in_view();
}

}  // namespace

std::string truncate_chars(const std::string& text, std::size_t n) {
  std::u32string chars = utf8_to_utf32(text);
  if (chars.size() <= n) return text;
  chars.resize(n);
  while (!chars.empty() && is_unicode_space(chars.back())) chars.pop_back();
  return utf32_to_utf8(chars) + "…";
}

void on_new_message(AppCore& core, NotificationDesk& desk, const std::string& id, const std::string& title,
                    const std::string& text, MonotonicTime now) {
  if (looked_at(core, desk, id)) return;
  const Account* account = find_account(core, id);
  if (!account) return;
  const bool new_mark = core.unread_accounts.insert(id).second;
  core.flash_pending_since.erase(id);  // the watcher spoke first
  desk.log("Tin mới ở " + account->name + " (" + (title.empty() ? "không rõ hội thoại" : "có nội dung") + ")");
  if (new_mark) desk.repaint();
  update_tray_tooltip(core, desk);
  if (silenced(core, *account, desk.wall_now())) return;
  const auto last = core.last_notified_at.find(id);
  if (last != core.last_notified_at.end() && now - last->second < kBalloonInterval) {
    HeldNotification& held = core.held_notifications[id];
    ++held.count;
    held.title = title;
    held.text = text;
  } else {
    show_new_message_notification(core, desk, id, 1, title, text, now);
  }
}

bool note_flash(AppCore& core, NotificationDesk& desk, const std::string& id, MonotonicTime now) {
  if (looked_at(core, desk, id) || !find_account(core, id)) return false;
  if (core.unread_accounts.count(id) || core.flash_pending_since.count(id)) return false;
  core.flash_pending_since[id] = now;
  return true;
}

void note_waiting_messages(AppCore& core, NotificationDesk& desk, const std::string& id, std::uint32_t count,
                           MonotonicTime now) {
  if (looked_at(core, desk, id) || !find_account(core, id)) return;
  if (!core.unread_accounts.insert(id).second) return;
  core.flash_pending_since.erase(id);
  desk.log("Tin mới ở " + find_account(core, id)->name + " (" + std::to_string(count) + " tin chờ khi Zalo mở)");
  desk.repaint();
  update_tray_tooltip(core, desk);
  show_new_message_notification(core, desk, id, std::max(count, 1u), "", "", now);
}

void show_new_message_notification(AppCore& core, NotificationDesk& desk, const std::string& id, std::uint32_t count,
                                   const std::string& title, const std::string& text, MonotonicTime now) {
  const Account* account = find_account(core, id);
  if (!account) return;
  // Held messages come here too, perhaps after the user snoozed the account.
  const WallTime wall = desk.wall_now();
  if (silenced(core, *account, wall)) return;
  if (in_quiet_hours(core.config, wall)) {
    tally_quiet_messages(core, id, count);
    return;
  }
  std::string balloon_title = account->name, balloon_text;
  if (count >= 2) {
    balloon_text = std::to_string(count) + " tin nhắn mới";
  } else if (text.empty() || core.config.hide_content) {
    balloon_text = "Có tin nhắn mới";
  } else {
    if (!title.empty()) balloon_title += " · " + truncate_chars(title, 40);
    balloon_text = truncate_chars(text, 200);
  }
  desk.show_balloon(balloon_title, balloon_text);
  core.last_notified_at[id] = now;
  core.last_balloon_account = id;
  if (!core.hidden_in_tray && !desk.app_in_view()) desk.flash_main_window();
}

std::string tray_tooltip_text(const AppCore& core) {
  std::string tip = kProductName;
  if (!core.unread_accounts.empty()) {
    std::string names;
    for (const Account& a : core.config.accounts) {
      if (!core.unread_accounts.count(a.id)) continue;
      names += (names.empty() ? "" : ", ") + a.name;
    }
    tip += " – tin mới: " + names;
  } else if (!core.sessions.empty()) {
    tip += " – " + std::to_string(core.sessions.size()) + " tài khoản đang chạy";
  }
  return truncate_chars(tip, 120);
}

void update_tray_tooltip(const AppCore& core, NotificationDesk& desk) {
  desk.set_tray_tooltip(tray_tooltip_text(core));
}

void clear_viewed_unread(AppCore& core, NotificationDesk& desk) {
  const auto id = selected_account_id(core);
  if (!id || !desk.app_in_view()) return;
  if (core.unread_accounts.erase(*id)) {
    core.held_notifications.erase(*id);
    update_tray_tooltip(core, desk);
    desk.repaint();
  }
}

void flush_held_notifications(AppCore& core, NotificationDesk& desk, MonotonicTime now) {
  std::vector<std::string> due;
  for (const auto& [id, held] : core.held_notifications) {
    const auto last = core.last_notified_at.find(id);
    if (last == core.last_notified_at.end() || now - last->second >= kBalloonInterval) due.push_back(id);
  }
  for (const std::string& id : due) {
    const HeldNotification held = core.held_notifications[id];
    core.held_notifications.erase(id);
    // Messages the user has looked at meanwhile need no balloon.
    if (core.unread_accounts.count(id)) {
      show_new_message_notification(core, desk, id, held.count, held.title, held.text, now);
    }
  }
}

void fire_flash_fallbacks(AppCore& core, NotificationDesk& desk, MonotonicTime now) {
  std::vector<std::string> due;
  for (const auto& [id, since] : core.flash_pending_since) {
    if (now - since > kFlashWait) due.push_back(id);
  }
  for (const std::string& id : due) {
    core.flash_pending_since.erase(id);
    on_new_message(core, desk, id, "", "", now);
  }
}

void end_quiet_hours(AppCore& core, NotificationDesk& desk) {
  const WallTime now = desk.wall_now();
  const bool quiet = in_quiet_hours(core.config, now);
  const bool ended = core.quiet_hours_held && !quiet;
  core.quiet_hours_held = quiet;
  if (!ended) return;
  std::vector<QuietTally> tally;
  tally.swap(core.quiet_tally);
  std::uint32_t messages = 0;
  std::vector<std::string> names;
  std::optional<std::string> first;
  for (const QuietTally& t : tally) {
    const Account* account = find_account(core, t.account_id);
    // What the user has looked at meanwhile needs no summing up, nor an account
    // silenced since its messages were counted.
    if (!account || !core.unread_accounts.count(t.account_id) || silenced(core, *account, now)) continue;
    if (!first) first = t.account_id;
    messages += t.count;
    names.push_back(account->name);
  }
  if (!first) return;
  desk.show_balloon(quiet_summary_title(messages, names.size()), quiet_summary_text(names));
  core.last_balloon_account = first;
}

std::uint32_t waiting_total(const AppCore& core) {
  std::uint32_t total = 0;
  for (const Account& a : core.config.accounts) {
    const std::uint32_t count = unread_count(core, a.id);
    const std::uint32_t add = count ? count : core.unread_accounts.count(a.id) ? 1 : 0;
    // Titles are Zalo's to write: a sum past the largest number stays there.
    total = add > UINT32_MAX - total ? UINT32_MAX : total + add;
  }
  return total;
}

void update_taskbar_count(AppCore& core, NotificationDesk& desk) {
  const std::uint32_t total = waiting_total(core);
  if (total == core.shown_waiting_total) return;
  core.shown_waiting_total = total;
  desk.set_taskbar_count(total);
}

std::string badge_text(std::uint32_t count) {
  if (count == 0) return "";
  return count <= 99 ? std::to_string(count) : "99+";
}

}  // namespace brivan
