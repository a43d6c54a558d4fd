#include "state/account_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "state/app_core.h"
#include "store/accounts.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

const MonotonicTime kNow(100h);

Session& start(AppCore& core, const std::string& id, std::chrono::milliseconds age, WindowId window = 1) {
  Session s{kNow - age, JobHandle(nullptr, [](void*) {})};
  s.window = window;
  if (window) s.status = SessionStatus::Running;
  return core.sessions.insert_or_assign(id, std::move(s)).first->second;
}

// One account in every state the window can show, each read the way the sidebar,
// the quick switcher and (when it is selected) the pane read it.
TEST(AccountView, EveryStateHasOneLabelColoursDimmingAndPane) {
  AppCore core;
  core.zalo_exe = "C:\\Zalo\\Zalo.exe";
  for (int i = 0; i < 18; ++i) core.config.accounts.push_back({"a" + std::to_string(i), "Zalo " + std::to_string(i)});
  auto& accounts = core.config.accounts;
  accounts[2].muted = true;
  accounts[6].muted = true;
  // 2026-12-16 13:00 in Hanoi; a snooze that ended shows nothing, and muting outranks snoozing.
  core.wall = {utc_ms_of({2026, 12, 16, 13, 0}, 420), 420};
  accounts[1].snooze_until = core.wall.utc_ms;
  accounts[8].snooze_until = utc_ms_of({2026, 12, 16, 14, 30}, 420);
  accounts[9].snooze_until = accounts[8].snooze_until;
  accounts[9].muted = true;
  start(core, "a8", 5s);
  start(core, "a9", 5s);
  start(core, "a7", 5s).not_responding = true;
  start(core, "a10", 5s).meter.heavy = true;
  accounts[10].muted = true;
  start(core, "a1", 5s);
  start(core, "a2", 5s);
  start(core, "a3", 5s, 0);
  core.open_errors["a4"] = "x";
  core.autostart_queue = {"a5"};
  core.unread_accounts = {"a0"};
  // Without a window for 19.9, 20 and 20.1 s: whole seconds, 20 and more is waiting.
  start(core, "a11", 19900ms, 0);
  start(core, "a12", 20000ms, 0);
  start(core, "a13", 20100ms, 0);
  // An id that names no folder of its own fails to open with its own message.
  accounts[14].id = "..";
  core.open_errors[".."] = kUnusableIdMessage + std::string("..");
  start(core, "a15", 5s).meter.heavy = true;  // heavy outranks running, not answering outranks heavy
  core.sessions.at("a15").not_responding = true;
  core.preparing = {"a16"};  // its folders being made ready before its Zalo starts
  core.resting["a17"] = {utc_ms_of({2026, 12, 16, 10, 42}, 420), 420};

  struct Case {
    int index;
    StatusKind kind;
    const char* label;
    Colour dot, text;
    bool dimmed;
    const char* pane;  // the pane's title while it is selected
  };
  using K = StatusKind;
  const Case cases[] = {
      {0, K::Stopped, "Có tin nhắn mới", theme::kGreen, theme::kRed, false, "Zalo 0 đang tắt"},
      {1, K::Running, "Đang chạy", theme::kGreen, theme::kMuted, false, ""},
      {2, K::Running, "Đang chạy · Tắt báo", theme::kGreen, theme::kMuted, false, ""},
      {3, K::Opening, "Đang mở…", theme::kAmber, theme::kMuted, false, "Đang mở Zalo cho Zalo 3…"},
      {4, K::Failed, "Lỗi khi mở", theme::kRed, theme::kMuted, false, "Không mở được Zalo"},
      {5, K::Waiting, "Chờ mở…", theme::kHint, theme::kMuted, false, "Zalo 5 đang tắt"},
      {10, K::Heavy, "Dùng nhiều bộ nhớ · Tắt báo", theme::kAmber, theme::kAmber, false, ""},
      {6, K::Stopped, "Đã tắt", theme::kHint, theme::kMuted, true, "Zalo 6 đang tắt"},  // muted but stopped
      {7, K::NotResponding, "Không phản hồi", theme::kAmber, theme::kAmber, false, "Zalo không phản hồi"},
      {8, K::Running, "Đang chạy · Tắt báo đến 14:30", theme::kGreen, theme::kMuted, false, ""},
      {9, K::Running, "Đang chạy · Tắt báo", theme::kGreen, theme::kMuted, false, ""},
      {11, K::Opening, "Đang mở…", theme::kAmber, theme::kMuted, false, "Đang mở Zalo cho Zalo 11…"},
      {12, K::NoWindow, "Đang mở…", theme::kAmber, theme::kMuted, false, "Chưa thấy cửa sổ Zalo"},
      {13, K::NoWindow, "Đang mở…", theme::kAmber, theme::kMuted, false, "Chưa thấy cửa sổ Zalo"},
      {14, K::Failed, "Lỗi khi mở", theme::kRed, theme::kMuted, false, "Không mở được Zalo"},
      {15, K::NotResponding, "Không phản hồi", theme::kAmber, theme::kAmber, false, "Zalo không phản hồi"},
      {16, K::Opening, "Đang mở…", theme::kAmber, theme::kMuted, false, "Đang mở Zalo cho Zalo 16…"},
      {17, K::Resting, "Đang nghỉ · kiểm tra lúc 10:42", theme::kAccent, theme::kMuted, true, "Zalo 17 đang nghỉ"},
  };
  for (const Case& c : cases) {
    core.config.selected = accounts[c.index].id;
    const AppView view = derive_view(core, kNow);
    ASSERT_EQ(view.selected, static_cast<std::size_t>(c.index));
    const AccountView& v = view.accounts[c.index];
    EXPECT_EQ(v.kind, c.kind) << c.label;
    EXPECT_EQ(v.label, c.label);
    EXPECT_EQ(v.dot, c.dot) << c.label;
    EXPECT_EQ(v.text, c.text) << c.label;
    EXPECT_EQ(v.dimmed, c.dimmed) << c.label;
    EXPECT_EQ(view.pane.title, c.pane) << c.label;
  }
  // A resting row's tooltip also says when it checks next.
  EXPECT_EQ(derive_view(core, kNow).accounts[17].tooltip,
            "Zalo 17 — Đang nghỉ · kiểm tra lúc 10:42 · lần tới lúc 10:57");
  core.config.selected = "..";
  EXPECT_EQ(derive_view(core, kNow).pane.body, "Mã tài khoản không dùng được làm tên thư mục: ..");
}

TEST(AccountView, BadgeMarkMeterAndTooltip) {
  AppCore core;
  core.config.accounts = {{"a", "Shop A"}, {"b", "Shop B"}, {"c", "Shop C"}};
  Session& a = start(core, "a", 5s);
  a.unread_count = 7;
  a.meter.last = JobSample{412ull << 20, 0};
  a.meter.cpu_percent = 3;
  start(core, "b", 5s);
  core.unread_accounts = {"b", "c"};
  const AppView view = derive_view(core, kNow);
  EXPECT_EQ(view.accounts[0].badge, 7u);
  EXPECT_FALSE(view.accounts[0].mark);
  EXPECT_EQ(view.accounts[0].meter, "412 MB · 3 % CPU");
  EXPECT_EQ(view.accounts[0].tooltip, "Shop A — Đang chạy · 412 MB · 3 % CPU");
  EXPECT_TRUE(view.accounts[1].mark);
  EXPECT_EQ(view.accounts[1].tooltip, "Shop B — Có tin nhắn mới");  // no reading yet
  EXPECT_TRUE(view.accounts[2].mark);
  EXPECT_FALSE(view.accounts[2].dimmed);  // stopped, but with a new message
  EXPECT_EQ(view.running, 2u);
  EXPECT_EQ(view.memory_total, "412 MB");
  EXPECT_EQ(view.disk_total, "");  // no folder measured yet
  EXPECT_EQ(view.accounts[0].usage, "412 MB · 3 % CPU");

  // A measured folder follows the meter, or stands alone for a stopped account.
  core.disk_use["a"] = {2355ull << 20, 0, true};
  core.disk_use["c"] = {1ull << 30, 0, false};
  const AppView measured = derive_view(core, kNow);
  EXPECT_EQ(measured.accounts[0].usage, "412 MB · 3 % CPU · 2,3 GB trên đĩa");
  EXPECT_EQ(measured.accounts[0].tooltip, "Shop A — Đang chạy · 412 MB · 3 % CPU · 2,3 GB trên đĩa");
  EXPECT_EQ(measured.accounts[2].usage, "≥ 1,0 GB trên đĩa");
  EXPECT_EQ(measured.accounts[2].tooltip, "Shop C — Có tin nhắn mới · ≥ 1,0 GB trên đĩa");
  EXPECT_EQ(measured.disk_total, "≥ 3,3 GB dữ liệu");
  EXPECT_EQ(measured.space_warning, "");
  // A name of megabytes is shown, and told in the tooltip, cut to 256 characters.
  core.disk_use.clear();
  core.config.accounts[2].name = std::string(4 << 20, 'x');
  EXPECT_EQ(derive_view(core, kNow).accounts[2].tooltip, std::string(256, 'x') + "… — Có tin nhắn mới");
}

// The tick repaints when the view differs from the last one: it must differ with
// everything the window shows of an account, and with nothing else.
// The avatar's letters come with the view and follow a rename (also of a row
// that moved); a name kept keeps them.
TEST(AccountView, InitialsFollowTheName) {
  AppCore core;
  core.config.accounts = {{"a", "Cửa hàng Hoa Mai"}, {"b", "kho"}};
  refresh_view(core, kNow);
  EXPECT_EQ(core.view.accounts[0].initials, "CM");
  EXPECT_EQ(core.view.accounts[1].initials, "KH");
  core.config.accounts[0].name = "Bán hàng";
  std::swap(core.config.accounts[0], core.config.accounts[1]);
  refresh_view(core, kNow);
  EXPECT_EQ(core.view.accounts[0].initials, "KH");
  EXPECT_EQ(core.view.accounts[1].initials, "BH");
}

TEST(AccountView, RefreshSaysWhenTheWindowMustBeRepainted) {
  AppCore core;
  core.zalo_exe = "C:\\Zalo\\Zalo.exe";
  core.config.accounts = {{"a", "A"}, {"b", "B"}};
  start(core, "a", 10s, 0);
  EXPECT_TRUE(refresh_view(core, kNow));        // the first view
  EXPECT_FALSE(refresh_view(core, kNow + 5s));  // time alone, before 20 s
  core.sessions.at("a").pid = 7;                // not shown
  EXPECT_FALSE(refresh_view(core, kNow + 5s));

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"20 s without a window", [] {}},
      {"the window came", [&] { core.sessions.at("a").window = 5; }},
      {"running", [&] { core.sessions.at("a").status = SessionStatus::Running; }},
      {"Zalo's unread number", [&] { core.sessions.at("a").unread_count = 3; }},
      {"not responding", [&] { core.sessions.at("a").not_responding = true; }},
      {"another account's failed open", [&] { core.open_errors["b"] = "x"; }},
      {"the selected account's first reading",
       [&] {
         core.config.selected = "a";
         core.sessions.at("a").meter.last = JobSample{412ull << 20, 0};
       }},
      {"its processor share", [&] { core.sessions.at("a").meter.cpu_percent = 3; }},
      {"another account started", [&] { start(core, "b", 0s); }},
      {"its memory in the total",
       [&] {
         core.sessions.at("b").meter.last = JobSample{1ull << 30, 0};
       }},
      {"heavy", [&] { core.sessions.at("b").meter.heavy = true; }},
      {"a folder measured",
       [&] {
         core.disk_use["a"] = {1ull << 30, 0, true};
       }},
      {"the drive low on space",
       [&] {
         core.free_space = FreeSpace{"C:", 1ull << 30};
         core.space_level = SpaceLevel::Low;
       }},

      {"a snooze began", [&] { core.config.accounts[1].snooze_until = core.wall.utc_ms + 60'000; }},
      {"the snooze ended", [&] { core.wall.utc_ms += 60'000; }},
      {"a new message", [&] { core.unread_accounts.insert("b"); }},
      {"a rename", [&] { core.config.accounts[1].name = "Bình"; }},
      {"an account added",
       [&] {
         core.config.accounts.push_back({"c", "C"});
       }},
      {"its caches being cleared", [&] { core.cleaning["c"] = false; }},
      {"the order changed", [&] { std::swap(core.config.accounts[0], core.config.accounts[2]); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(refresh_view(core, kNow + 15s)) << what;  // past 20 s since the start
    EXPECT_FALSE(refresh_view(core, kNow + 15s)) << what;
  }
}

}  // namespace
}  // namespace brivan
