#include "ui/sidebar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program/product.h"
#include "recording_canvas.h"
#include "state/window_layout.h"
#include "ui/sidebar_input.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

class Sidebar : public ::testing::Test {
 protected:
  void accounts(int n) {
    core.config.accounts.clear();
    for (int i = 0; i < n; ++i) core.config.accounts.push_back({"a" + std::to_string(i), "Zalo " + std::to_string(i)});
    core.config.selected = "a0";
  }
  Session& running(const std::string& id, std::uint32_t unread = 0) {
    Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
    s.window = 1;
    s.status = SessionStatus::Running;
    s.unread_count = unread;
    return core.sessions.emplace(id, std::move(s)).first->second;
  }
  RecordingCanvas paint(int height, unsigned dpi = 96) {
    RecordingCanvas c;
    Painter p{c, dpi};
    core.view = derive_view(core, MonotonicTime{});
    lay_out_main_window(p, core, 1280, height);
    paint_sidebar(p, core);
    return c;
  }
  std::vector<HitRegion> rows() const {
    std::vector<HitRegion> out;
    for (const auto& r : core.hit_regions) {
      if (r.target.kind == HitTarget::Kind::AccountRow) out.push_back(r);
    }
    return out;
  }
  AppCore core;
};

TEST_F(Sidebar, ExpandedRowsAt96And144Dpi) {
  accounts(3);
  paint(800);
  ASSERT_EQ(rows().size(), 3u);
  EXPECT_EQ(rows()[0].rect, (Rect{10, 90, 238, 142}));
  EXPECT_EQ(rows()[2].rect, (Rect{10, 202, 238, 254}));
  EXPECT_EQ(core.sidebar.list, (Rect{0, 90, 248, 800 - 98 - 8 - 34 - 10}));

  paint(1200, 144);
  EXPECT_EQ(rows()[1].rect, (Rect{15, 135 + 84, 372 - 15, 135 + 84 + 84 - 6}));
  EXPECT_EQ(core.sidebar.list.right, 372);
}

TEST_F(Sidebar, BadgeDotAndDimmedRows) {
  accounts(5);
  core.config.selected = "zz";
  running("a0", 7);
  running("a1", 99);
  running("a2", 100);
  running("a3", 3);
  core.unread_accounts = {"a3", "a4"};
  const RecordingCanvas c = paint(900);
  for (const char* badge : {"7", "99", "99+", "3"}) EXPECT_TRUE(c.has_text(badge)) << badge;
  // The badge ends px(20) from the sidebar's right edge and names end px(6) before it.
  const Text* seven = c.text("7");
  EXPECT_EQ(seven->rect.right, 228);
  EXPECT_EQ(seven->rect.right - seven->rect.left, 20);  // 7 + 12 is less than the minimum 20
  EXPECT_EQ(c.text("Zalo 0")->rect.right, 228 - 20 - 6);
  EXPECT_EQ(c.text("99+")->rect.right - c.text("99+")->rect.left, 21 + 12);
  // A new message without Zalo's count: a dot, and the name stops before it.
  EXPECT_EQ(c.text("Zalo 4")->rect.right, 228 - 14 - 8);
  EXPECT_THAT(c.texts, ::testing::Contains(::testing::Field(&Text::text, "Tài khoản (5) · 2 có tin mới")));
  // No session at all: "Đã tắt", a grey name and a dimmed avatar... except a4,
  // which has a new message.
  accounts(2);
  core.sessions.clear();
  core.unread_accounts.clear();
  core.config.selected = "a1";
  const RecordingCanvas d = paint(900);
  EXPECT_EQ(d.text("Zalo 0")->colour, theme::kMuted);
  EXPECT_EQ(d.text("Zalo 1")->colour, theme::kSelectedName);
  EXPECT_EQ(d.text("Z0")->colour, theme::kHint);
  EXPECT_EQ(
      std::count_if(d.shapes.begin(), d.shapes.end(), [](const Shape& s) { return s.colour == theme::kDimmedAvatar; }),
      2);
}

// Each avatar without a picture shows its account's letters, in both forms.
TEST_F(Sidebar, AvatarsShowTheInitialsOfTheirNames) {
  accounts(2);
  core.config.accounts[1].name = "Shop Mẹ và Bé";
  EXPECT_TRUE(paint(800).has_text("Z0"));
  EXPECT_TRUE(paint(800).has_text("SB"));
  core.config.sidebar_collapsed = true;
  EXPECT_TRUE(paint(800).has_text("SB"));
}

TEST_F(Sidebar, NoAccounts) {
  accounts(0);
  const RecordingCanvas c = paint(820);
  EXPECT_TRUE(c.has_text("Tài khoản (0)"));
  EXPECT_TRUE(c.has_text("chưa có tài khoản nào chạy"));  // the whole line is too wide here
  EXPECT_TRUE(rows().empty());
  for (const char* hint : {"▼ Cuộn để xem thêm", "▲ Cuộn lên"}) EXPECT_FALSE(c.has_text(hint));
}

TEST_F(Sidebar, ScrollIsClampedAndHinted) {
  accounts(12);
  // H = 540 leaves a list of 300 px: five rows of 56.
  core.scroll = 9;
  RecordingCanvas c = paint(540);
  EXPECT_EQ(core.scroll, 7u);
  ASSERT_EQ(rows().size(), 5u);
  EXPECT_EQ(rows().front().target, HitTarget::row_of(7));
  EXPECT_EQ(rows().back().target, HitTarget::row_of(11));
  EXPECT_TRUE(c.has_text("▲ Cuộn lên"));
  core.scroll = 3;
  EXPECT_TRUE(paint(540).has_text("▲ ▼ Cuộn để xem thêm"));
  core.scroll = 0;
  EXPECT_TRUE(paint(540).has_text("▼ Cuộn để xem thêm"));
  // A window too short for one pitch still shows one row.
  paint(250);
  EXPECT_EQ(rows().size(), 1u);
}

// The mouse reads what the layout decided, with no paint in between: the rows
// the scroll brought up, a name cut short, the clamp at the list's end.
TEST_F(Sidebar, TheMouseReadsTheLayoutWithoutAPaint) {
  accounts(12);
  core.config.accounts[8].name = "Cửa hàng Hoa Mai chi nhánh Quận Bình Thạnh";
  core.view = derive_view(core, MonotonicTime{});
  RecordingCanvas measure;
  Painter p{measure, 96};
  core.scroll = 9;
  lay_out_main_window(p, core, 1280, 540);
  EXPECT_EQ(core.scroll, 7u);
  EXPECT_TRUE(measure.texts.empty() && measure.shapes.empty());  // measured, nothing drawn
  const int second_row = 90 + 56 + 5;
  EXPECT_EQ(hit_test(core.hit_regions, 100, second_row), HitTarget::row_of(8));
  const HoverChange h = on_mouse_move(core, 100, second_row, 96);
  ASSERT_TRUE(h.tooltip);
  EXPECT_EQ(h.tooltip->text, "Cửa hàng Hoa Mai chi nhánh Quận Bình Thạnh");
  // The wheel scrolls up a row; the next layout brings that row under the pointer.
  EXPECT_TRUE(on_wheel(core, 120, 100, second_row));
  lay_out_main_window(p, core, 1280, 540);
  EXPECT_EQ(hit_test(core.hit_regions, 100, second_row), HitTarget::row_of(7));
}

TEST_F(Sidebar, CollapsedForm) {
  accounts(3);
  core.config.sidebar_collapsed = true;
  running("a1", 5);
  const RecordingCanvas c = paint(800);
  EXPECT_EQ(rows()[0].rect, (Rect{8, 90, 64, 142}));
  EXPECT_EQ(core.sidebar.list, (Rect{0, 90, 72, 800 - 118}));
  EXPECT_FALSE(c.has_text("Zalo 0"));  // no names in the collapsed form
  EXPECT_FALSE(c.has_text("Tài khoản (3)"));
  // The badge sits on the avatar's top-right corner: left = avatar right − w / 2 − 2.
  const Text* badge = c.text("5");
  ASSERT_NE(badge, nullptr);
  const int avatar_left = (72 - 38) / 2, avatar_top = 146 + (52 - 38) / 2;
  EXPECT_EQ(badge->rect.left, avatar_left + 38 - 18 / 2 - 2);
  EXPECT_EQ(badge->rect.top, avatar_top - 5);
  EXPECT_TRUE(region_of(core.hit_regions, HitTarget::button_of(Command::AddAccount)));
}

TEST_F(Sidebar, FooterCountsRunningAccountsAndTheirMemory) {
  accounts(3);
  // The recording canvas's wide letters leave no room for the product's name.
  EXPECT_TRUE(paint(800).has_text("chưa có tài khoản nào chạy"));
  running("a0");
  running("a1");
  // Before any reading: no total.
  EXPECT_TRUE(paint(800).has_text("2 tài khoản đang chạy"));
  core.sessions.at("a0").meter.last = JobSample{800ull << 20, 0};
  core.sessions.at("a1").meter.last = JobSample{430ull << 20, 0};
  EXPECT_TRUE(paint(800).has_text("2 tài khoản đang chạy · 1,2 GB"));
}

// Text measured at so many pixels a letter at 96 DPI, growing with the DPI as a
// font does.
class ScaledCanvas : public RecordingCanvas {
 public:
  ScaledCanvas(double letter, unsigned dpi) : letter_(letter * dpi / 96) {}
  int text_width(const std::string& text, Font) override {
    return static_cast<int>(letter_ * static_cast<double>(utf8_to_utf32(text).size()) + 0.99);
  }

 private:
  double letter_;
};

// At every DPI, with letters narrow enough for the whole line or not, with
// nothing running or a count and a total, with the folders measured or not: the
// line is whole when it fits, else without the product, else without the
// folders' size, and it always fits between the sidebar's margins; with
// accounts resting it says what they give back instead of the product, before
// the folders' size, or alone when it does not fit beside the rest. A deleted
// account's folder being deleted takes the line, and a drive low on space
// takes it from that, in amber.
TEST_F(Sidebar, FooterFitsAtEveryDpi) {
  accounts(3);
  const std::string product = std::string(kProductName) + " " + kVersion + " · ";
  for (const bool any_running : {false, true}) {
    for (const bool measured : {false, true}) {
      for (const bool resting : {false, true}) {
        core.resting.clear();
        if (resting) {
          core.resting["a2"] = {};
          core.rest_held["a2"] = 1536ull << 20;
        }
        const std::string rest = resting ? " · 1 tài khoản đang nghỉ · tiết kiệm ~1,5 GB" : "";
        if (any_running) {
          running("a0").meter.last = JobSample{800ull << 20, 0};
          running("a1").meter.last = JobSample{430ull << 20, 0};
        }
        core.disk_use.clear();
        if (measured) {
          core.disk_use["a0"] = {12ull << 30, 0, true};
          core.disk_use["a2"] = {2ull << 30, 0, false};
          core.disk_use["gone"] = {1ull << 40, 0, true};  // a deleted account's
        }
        const std::string state = any_running ? "2 tài khoản đang chạy · 1,2 GB" : "chưa có tài khoản nào chạy";
        const std::string disk = measured ? " · ≥ 14,0 GB dữ liệu" : "";
        for (const unsigned dpi : {96u, 120u, 144u, 168u}) {
          for (const double letter : {4.0, 4.5, 6.0, 7.0}) {
            SCOPED_TRACE(std::to_string(dpi) + " DPI, " + std::to_string(letter) + " px a letter, " + state + disk);
            ScaledCanvas c(letter, dpi);
            Painter p{c, dpi};
            core.view = derive_view(core, MonotonicTime{});
            lay_out_main_window(p, core, 1280, 800);
            const int room = sidebar_width(core, dpi) - px(16, dpi);
            const auto fits = [&](const std::string& line) { return c.text_width(line, Font::Small) <= room; };
            const std::string alone = resting ? rest.substr(std::string(" · ").size()) : "";
            const std::string expected = resting ? (fits(state + disk + rest) ? state + disk + rest
                                                    : fits(state + rest)      ? state + rest
                                                    : fits(alone)             ? alone
                                                                              : state)
                                         : fits(product + state + disk) ? product + state + disk
                                         : fits(state + disk)           ? state + disk
                                                                        : state;
            EXPECT_EQ(core.sidebar.footer, expected);
            EXPECT_LE(c.text_width(core.sidebar.footer, Font::Small), room);
            EXPECT_FALSE(core.sidebar.footer_warning);
          }
        }
      }
    }
  }
  core.resting.clear();
  // A deleted account's folder going takes the line; two say how many.
  core.deleting_folders = {"gone"};
  EXPECT_TRUE(paint(800).has_text("Đang xóa dữ liệu của tài khoản đã xóa…"));
  core.deleting_folders.insert("gone2");
  EXPECT_TRUE(paint(800).has_text("Đang xóa dữ liệu của 2 tài khoản đã xóa…"));
  core.free_space = FreeSpace{"C:", 1200ull << 20};
  core.space_level = SpaceLevel::Low;
  const RecordingCanvas c = paint(800);
  ASSERT_TRUE(c.has_text("Ổ C: còn 1,2 GB trống"));
  EXPECT_EQ(c.text("Ổ C: còn 1,2 GB trống")->colour, theme::kAmber);
}

TEST_F(Sidebar, HoverTooltipsAndWheel) {
  accounts(12);
  running("a0");
  paint(540);
  // Expanded: rows show no tooltip, the toggle does, to its right.
  HoverChange h = on_mouse_move(core, 100, 100, 96);
  EXPECT_TRUE(h.changed);
  EXPECT_FALSE(h.tooltip);
  EXPECT_FALSE(on_mouse_move(core, 101, 101, 96).changed);  // same row: nothing
  const Rect toggle = *region_of(core.hit_regions, HitTarget::button_of(Command::ToggleSidebar));
  h = on_mouse_move(core, toggle.left + 1, toggle.top + 1, 96);
  ASSERT_TRUE(h.tooltip);
  EXPECT_EQ(h.tooltip->text, "Thu gọn thanh tài khoản");
  EXPECT_EQ(h.tooltip->x, toggle.right + 6);

  // A name cut with an ellipsis shows whole beside its row; one that fits does not.
  core.config.accounts[1].name = "Cửa hàng Hoa Mai chi nhánh Quận Bình Thạnh";
  paint(540);
  const Rect second = rows()[1].rect;
  h = on_mouse_move(core, 100, second.top + 5, 96);
  ASSERT_TRUE(h.tooltip);
  EXPECT_EQ(h.tooltip->text, "Cửa hàng Hoa Mai chi nhánh Quận Bình Thạnh");
  EXPECT_EQ(h.tooltip->x, 248 + 6);
  EXPECT_EQ(h.tooltip->y, (second.top + second.bottom) / 2 - 12);
  EXPECT_FALSE(on_mouse_move(core, 100, rows()[2].rect.top + 5, 96).tooltip);
  // So does a status line cut short, with the name: a snooze's end is at its tail.
  core.wall = {utc_ms_of({2026, 12, 16, 7, 0}, 420), 420};
  core.config.accounts[2].snooze_until = core.wall.utc_ms + 3'600'000;
  running("a2", 12);
  paint(540);
  on_mouse_move(core, 100, second.top + 5, 96);
  h = on_mouse_move(core, 100, rows()[2].rect.top + 5, 96);
  ASSERT_TRUE(h.tooltip);
  EXPECT_EQ(h.tooltip->text, "Zalo 2 — Đang chạy · Tắt báo đến 08:00");

  core.config.sidebar_collapsed = true;
  paint(540);
  h = on_mouse_move(core, 30, 100, 96);
  ASSERT_TRUE(h.tooltip);
  EXPECT_EQ(h.tooltip->text, "Zalo 0 — Đang chạy");
  EXPECT_EQ(h.tooltip->x, 72 + 6);
  EXPECT_EQ(h.tooltip->y, (90 + 142) / 2 - 12);
  // With a reading of its job, the row's tooltip says what the account costs.
  core.sessions.at("a0").meter.last = JobSample{412ull << 20, 0};
  core.sessions.at("a0").meter.cpu_percent = 3;
  core.view = derive_view(core, MonotonicTime{});  // as the tick takes the reading in
  on_mouse_move(core, 30, 160, 96);
  EXPECT_EQ(on_mouse_move(core, 30, 100, 96).tooltip->text, "Zalo 0 — Đang chạy · 412 MB · 3 % CPU");

  // The wheel: one row a message, never above 0, only over the list.
  core.scroll = 0;
  EXPECT_TRUE(on_wheel(core, 120, 30, 100));
  EXPECT_EQ(core.scroll, 0u);
  EXPECT_TRUE(on_wheel(core, -1, 30, 100));
  EXPECT_TRUE(on_wheel(core, -960, 30, 100));
  EXPECT_EQ(core.scroll, 2u);
  EXPECT_FALSE(on_wheel(core, -120, 30, 530));  // over the buttons at the bottom
  EXPECT_EQ(core.scroll, 2u);
}

}  // namespace
}  // namespace brivan
