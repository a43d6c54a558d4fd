#include "state/account_view.h"

#include <algorithm>

#include "draw/draw_kit.h"
#include "program/product.h"
#include "state/app_core.h"
#include "state/disk_state.h"
#include "state/quiet.h"
#include "store/accounts.h"
#include "store/config_copies.h"

namespace brivan {
namespace {

bool waiting_for_window(const Session& s, MonotonicTime now) {
  return !s.window && session_seconds(s, now) >= kNoWindowSeconds;
}

StatusKind session_kind(const AppCore& core, const std::string& id, const Session& s, MonotonicTime now) {
  if (s.not_responding) return StatusKind::NotResponding;
  if (core.sign_in_needed.count(id)) return StatusKind::SignInNeeded;
  if (s.meter.heavy) return StatusKind::Heavy;
  if (s.window && s.status == SessionStatus::Running) return StatusKind::Running;
  return waiting_for_window(s, now) ? StatusKind::NoWindow : StatusKind::Opening;
}

// Opening without a session yet: a restart whose old Zalo is still ending, or
// an open whose folders are being made ready.
bool opens_soon(const AppCore& core, const std::string& id) {
  const auto it = core.ending.find(id);
  return (it != core.ending.end() && it->second.then == AfterEnd::Open) || core.preparing.count(id);
}

StatusKind stopped_kind(const AppCore& core, const std::string& id) {
  if (core.cleaning.count(id)) return StatusKind::Cleaning;
  if (core.zalo_update && core.zalo_update->reopens(id)) return StatusKind::Updating;
  if (opens_soon(core, id)) return StatusKind::Opening;
  if (core.resting.count(id)) return StatusKind::Resting;
  if (core.open_errors.count(id)) return StatusKind::Failed;
  const auto& queue = core.autostart_queue;
  if (std::find(queue.begin(), queue.end(), id) != queue.end()) return StatusKind::Waiting;
  return StatusKind::Stopped;
}

// "10:42" of a moment, on the calendar clock's local time.
std::string clock_text(std::int64_t utc_ms, std::int32_t offset_minutes) {
  const LocalTime at = local_time(utc_ms, offset_minutes);
  return two_digits(at.hour) + ":" + two_digits(at.minute);
}

// "Đang nghỉ · kiểm tra lúc 10:42": when its messages were last known.
std::string resting_label(const WallTime& checked) {
  return "Đang nghỉ · kiểm tra lúc " + clock_text(checked.utc_ms, checked.offset_minutes);
}

// When a resting account checks in next, for its tooltip: "lần tới lúc 10:57".
std::string next_check_text(const AppCore& core, const Account& account) {
  const WallTime& checked = core.resting.at(account.id);
  return "lần tới lúc " + clock_text(checked.utc_ms + check_period(core, account).count(), checked.offset_minutes);
}

// The status line and its colours; a new-message mark outranks everything.
void describe_status(const AppCore& core, const Account& account, AccountView& v) {
  if (v.mark) {
    v.label = "Có tin nhắn mới";
    v.dot = theme::kGreen;
    v.text = theme::kRed;
    return;
  }
  switch (v.kind) {
    case StatusKind::Stopped: v.label = "Đã tắt"; break;
    case StatusKind::Waiting: v.label = "Chờ mở…"; break;
    case StatusKind::Failed: v.label = "Lỗi khi mở"; break;
    case StatusKind::Opening:
    case StatusKind::NoWindow: v.label = "Đang mở…"; break;
    case StatusKind::Running: v.label = "Đang chạy"; break;
    case StatusKind::NotResponding: v.label = "Không phản hồi"; break;
    case StatusKind::Heavy: v.label = "Dùng nhiều bộ nhớ"; break;
    case StatusKind::Cleaning: v.label = "Đang dọn bộ nhớ đệm…"; break;
    case StatusKind::Updating: v.label = "Zalo đang cập nhật…"; break;
    case StatusKind::Resting: v.label = resting_label(core.resting.at(account.id)); break;
    case StatusKind::SignInNeeded: v.label = "Cần đăng nhập lại"; break;
  }
  v.text = theme::kMuted;
  switch (v.kind) {
    case StatusKind::Stopped:
    case StatusKind::Waiting: v.dot = theme::kHint; return;
    case StatusKind::Resting: v.dot = theme::kAccent; return;
    case StatusKind::Failed: v.dot = theme::kRed; return;
    case StatusKind::SignInNeeded: v.text = v.dot = theme::kRed; return;
    case StatusKind::NotResponding:
    case StatusKind::Heavy: v.text = theme::kAmber; [[fallthrough]];
    case StatusKind::Opening:
    case StatusKind::NoWindow:
    case StatusKind::Cleaning:
    case StatusKind::Updating: v.dot = theme::kAmber; break;
    case StatusKind::Running: v.dot = theme::kGreen; break;
  }
  // A running account says when it is quiet.
  if (account.muted) {
    v.label += " · Tắt báo";
  } else if (is_snoozed(account, core.wall)) {
    v.label += " · " + snooze_label(*account.snooze_until, core.wall);
  }
}

AccountView account_view(const AppCore& core, const Account& account, MonotonicTime now) {
  AccountView v;
  v.id = account.id;
  v.name = shown_name(account.name);
  const auto session = core.sessions.find(account.id);
  const bool running = session != core.sessions.end();
  v.kind = running ? session_kind(core, account.id, session->second, now) : stopped_kind(core, account.id);
  v.mark = core.unread_accounts.count(account.id) > 0;
  describe_status(core, account, v);
  v.dimmed = (v.kind == StatusKind::Stopped || v.kind == StatusKind::Resting) && !v.mark;
  // A resting account opened for a while to look for messages is still resting.
  if (core.check_in && core.check_in->id == account.id && !v.mark && v.kind != StatusKind::NotResponding) {
    v.label = "Đang nghỉ · đang kiểm tra tin mới…";
    v.dot = theme::kAccent;
    v.dimmed = true;
  }
  if (running) {
    v.badge = session->second.unread_count;
    v.meter = meter_text(session->second.meter);
  }
  if (const auto it = core.disk_use.find(account.id); it != core.disk_use.end()) {
    v.disk = disk_use_text(it->second) + " trên đĩa";
  }
  v.usage = v.meter.empty() || v.disk.empty() ? v.meter + v.disk : v.meter + " · " + v.disk;
  v.tooltip = v.name + " — " + v.label + (v.usage.empty() ? "" : " · " + v.usage);
  if (v.kind == StatusKind::Resting && !v.mark) v.tooltip += " · " + next_check_text(core, account);
  return v;
}

PaneScreen opening_pane(const AccountView& v) {
  return {"Đang mở Zalo cho " + v.name + "…",
          "Lần đầu mở có thể mất vài giây. Nếu là tài khoản mới, hãy quét mã QR bằng ứng dụng Zalo trên điện "
          "thoại.",
          {}};
}

// What the pane shows for a selected account's session: it tells the window's
// whereabouts, whatever the status line says about memory or answers.
PaneScreen session_pane(const AppCore& core, const Session& s, const AccountView& v, MonotonicTime now) {
  const bool embed = core.config.embed;
  if (s.window && embed && s.not_responding) {
    // Its window is set aside until it answers again.
    return {"Zalo không phản hồi",
            "Zalo của tài khoản này đang bị treo. Bạn có thể chờ thêm một lúc, hoặc bấm \"Khởi động lại\": "
            "dữ liệu và đăng nhập vẫn được giữ nguyên.",
            {{"Khởi động lại", Command::Restart, true}, {"Tắt", Command::Stop, false}}};
  }
  if (s.window && embed) return {};
  if (s.window) {
    return {"Zalo đang hiển thị ở chế độ cửa sổ gắn kèm",
            "Cửa sổ Zalo nằm đè đúng lên khu vực này và di chuyển theo " + std::string(kProductName) + ".",
            {}};
  }
  if (waiting_for_window(s, now)) {
    return {"Chưa thấy cửa sổ Zalo",
            "Zalo có thể đang chạy ẩn dưới khay hệ thống (góc phải thanh Taskbar). Bấm \"Gắn lại cửa sổ\" để đưa "
            "Zalo vào đây.",
            {{"Gắn lại cửa sổ", Command::Reattach, true}, {"Khởi động lại", Command::Restart, false}}};
  }
  return opening_pane(v);
}

PaneScreen account_pane(const AppCore& core, const AccountView& v, MonotonicTime now) {
  if (const auto it = core.sessions.find(v.id); it != core.sessions.end())
    return session_pane(core, it->second, v, now);
  if (v.kind == StatusKind::Cleaning) {
    return {"Đang dọn bộ nhớ đệm cho " + v.name + "…", "Đăng nhập, tin nhắn và tệp đã tải vẫn được giữ nguyên.", {}};
  }
  if (v.kind == StatusKind::Updating) {
    return {"Zalo đang cập nhật…",
            std::string(kProductName) +
                " sẽ tự mở lại tài khoản này khi Zalo cập nhật xong. Đăng nhập và tin nhắn vẫn được giữ nguyên.",
            {}};
  }
  if (opens_soon(core, v.id)) return opening_pane(v);
  if (v.kind == StatusKind::Resting) {
    return {v.name + " đang nghỉ",
            "Zalo của tài khoản này đã tắt để trả lại bộ nhớ cho máy; đăng nhập và tin nhắn vẫn được giữ nguyên. Mở "
            "Zalo để tiếp tục nhận và gửi tin nhắn.",
            {{"Mở Zalo", Command::Open, true}}};
  }
  if (const auto it = core.open_errors.find(v.id); it != core.open_errors.end()) {
    return {"Không mở được Zalo", it->second, {{"Thử lại", Command::Open, true}}};
  }
  return {v.name + " đang tắt",
          "Mở Zalo để tiếp tục nhận và gửi tin nhắn cho tài khoản này.",
          {{"Mở Zalo", Command::Open, true}}};
}

PaneScreen pane_screen(const AppCore& core, const AppView& view, MonotonicTime now) {
  const std::string product = kProductName;
  if (!core.zalo_exe) {
    return {"Chưa tìm thấy Zalo PC trên máy",
            product + " dùng chính ứng dụng Zalo PC gốc. Hãy cài Zalo PC, hoặc chỉ cho " + product +
                " biết vị trí file Zalo.exe.",
            {{"Tải Zalo PC", Command::DownloadZalo, true}, {"Chọn Zalo.exe…", Command::ChooseZaloExe, false}}};
  }
  if (core.config.accounts.empty()) {
    // A config.json that could not be read is why the list is empty: the user is told.
    return {"Chào mừng bạn đến với " + product,
            core.config_unreadable ? unreadable_config_text(*core.config_unreadable)
                                   : "Mỗi tài khoản Zalo chạy trong một vùng dữ liệu riêng, không lẫn vào nhau. Thêm "
                                     "tài khoản đầu tiên rồi quét mã QR để đăng nhập.",
            {{"Thêm tài khoản", Command::AddAccount, true}}};
  }
  if (const AccountView* v = selected_view(view)) return account_pane(core, *v, now);
  return {"Chọn một tài khoản ở bên trái", "", {}};
}

}  // namespace

AppView derive_view(const AppCore& core, MonotonicTime now) {
  AppView view;
  view.accounts.reserve(core.config.accounts.size());
  for (const Account& account : core.config.accounts) {
    AccountView v = account_view(core, account, now);
    // Initials take a Unicode pass over the name: the last view's are kept while
    // the name stays the same.
    const auto& before = core.view.accounts;
    const auto same = std::find_if(before.begin(), before.end(),
                                   [&](const AccountView& b) { return b.id == v.id && b.name == v.name; });
    v.initials = same != before.end() ? same->initials : initials(v.name);
    view.accounts.push_back(std::move(v));
  }
  if (const auto id = selected_account_id(core)) view.selected = account_index(core.config.accounts, *id);
  view.pane = pane_screen(core, view, now);
  view.running = core.sessions.size();
  if (!core.resting.empty()) {
    std::uint64_t held = 0;
    for (const auto& [id, at] : core.resting) {
      if (const auto it = core.rest_held.find(id); it != core.rest_held.end()) held += it->second;
    }
    view.resting = std::to_string(core.resting.size()) + " tài khoản đang nghỉ" +
                   (held ? " · tiết kiệm ~" + memory_text(held) : std::string());
  }
  if (const auto total = metered_memory(core)) view.memory_total = memory_text(*total);
  if (const auto total = disk_total(core)) view.disk_total = disk_use_text(*total) + " dữ liệu";
  if (core.free_space && core.space_level != SpaceLevel::Enough) view.space_warning = space_warning(*core.free_space);
  if (const std::size_t n = core.deleting_folders.size()) {
    view.deleting = "Đang xóa dữ liệu của " + (n > 1 ? std::to_string(n) + " " : std::string()) + "tài khoản đã xóa…";
  }
  return view;
}

bool refresh_view(AppCore& core, MonotonicTime now) {
  AppView view = derive_view(core, now);
  if (view == core.view) return false;
  core.view = std::move(view);
  return true;
}

const AccountView* selected_view(const AppView& view) {
  return view.selected && *view.selected < view.accounts.size() ? &view.accounts[*view.selected] : nullptr;
}

}  // namespace brivan
