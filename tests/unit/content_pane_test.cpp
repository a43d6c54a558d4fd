#include "ui/content_pane.h"

#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "state/account_view.h"
#include "state/window_layout.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

class Pane : public ::testing::Test {
 protected:
  Pane() {
    core.zalo_exe = "C:\\Zalo\\Zalo.exe";
    core.config.accounts = {{"a", "Shop Hoa"}, {"b", "Cá nhân"}};
    core.config.selected = "a";
  }
  Session& session(std::chrono::seconds age, WindowId window = 0) {
    Session s{now - age, JobHandle(nullptr, [](void*) {})};
    s.window = window;
    return core.sessions.insert_or_assign("a", std::move(s)).first->second;
  }
  // Lays out the top bar between the sidebar's edge S and the client's edge R,
  // gathers its clickable areas and paints it.
  void paint_top_bar_of(Painter& p, int S, int R) {
    core.top_bar = lay_out_top_bar(p, core, S, R);
    for (const TopBarButton& b : core.top_bar.buttons) {
      core.hit_regions.push_back({b.rect, HitTarget::button_of(b.command)});
    }
    paint_top_bar(p, core);
  }
  void paint_pane_of(Painter& p, int width, int height) {
    lay_out_pane(p, core, width, height);
    paint_pane(p, core);
  }
  const MonotonicTime now = MonotonicTime(50h);
  AppCore core;
};

TEST_F(Pane, ScreenForEveryCase) {
  using B = std::vector<PaneButton>;
  EXPECT_EQ(derive_view(core, now).pane.title, "Shop Hoa đang tắt");
  EXPECT_EQ(derive_view(core, now).pane.buttons, (B{{"Mở Zalo", Command::Open, true}}));

  core.open_errors["a"] = "Không mở được Zalo.exe (mã lỗi 2)";
  EXPECT_EQ(derive_view(core, now).pane.title, "Không mở được Zalo");
  EXPECT_EQ(derive_view(core, now).pane.body, "Không mở được Zalo.exe (mã lỗi 2)");
  EXPECT_EQ(derive_view(core, now).pane.buttons, (B{{"Thử lại", Command::Open, true}}));

  session(19s);
  EXPECT_EQ(derive_view(core, now).pane.title, "Đang mở Zalo cho Shop Hoa…");
  EXPECT_TRUE(derive_view(core, now).pane.buttons.empty());
  session(20s);
  EXPECT_EQ(derive_view(core, now).pane.title, "Chưa thấy cửa sổ Zalo");
  EXPECT_EQ(derive_view(core, now).pane.buttons,
            (B{{"Gắn lại cửa sổ", Command::Reattach, true}, {"Khởi động lại", Command::Restart, false}}));

  Session& running = session(5s, 42);
  EXPECT_EQ(derive_view(core, now).pane.title, "");
  running.not_responding = true;  // its window is hidden: the pane says why
  EXPECT_EQ(derive_view(core, now).pane.title, "Zalo không phản hồi");
  EXPECT_EQ(derive_view(core, now).pane.buttons,
            (B{{"Khởi động lại", Command::Restart, true}, {"Tắt", Command::Stop, false}}));
  running.not_responding = false;
  core.config.embed = false;
  EXPECT_EQ(derive_view(core, now).pane.title, "Zalo đang hiển thị ở chế độ cửa sổ gắn kèm");
  EXPECT_EQ(derive_view(core, now).pane.body, "Cửa sổ Zalo nằm đè đúng lên khu vực này và di chuyển theo Brivan.");

  core.config.selected = "gone";
  EXPECT_EQ(derive_view(core, now).pane.title, "Chọn một tài khoản ở bên trái");
  core.config.accounts.clear();
  EXPECT_EQ(derive_view(core, now).pane.title, "Chào mừng bạn đến với Brivan");
  // A config.json that could not be read is why the list is empty: the welcome says so.
  core.config_unreadable = "tệp đang bị chương trình khác dùng";
  EXPECT_EQ(derive_view(core, now).pane.body,
            "Không đọc được config.json: tệp đang bị chương trình khác dùng. Brivan chạy với cài đặt mặc định và "
            "không ghi đè tệp này.");
  core.zalo_exe.reset();  // missing Zalo wins over the welcome
  EXPECT_EQ(derive_view(core, now).pane.title, "Chưa tìm thấy Zalo PC trên máy");
  EXPECT_EQ(derive_view(core, now).pane.body,
            "Brivan dùng chính ứng dụng Zalo PC gốc. Hãy cài Zalo PC, hoặc chỉ cho Brivan biết vị trí file Zalo.exe.");
  EXPECT_EQ(derive_view(core, now).pane.buttons,
            (B{{"Tải Zalo PC", Command::DownloadZalo, true}, {"Chọn Zalo.exe…", Command::ChooseZaloExe, false}}));
}

TEST_F(Pane, PaintCentresTheNoticeAndItsButtons) {
  RecordingCanvas c;
  Painter p{c, 96};
  core.zalo_exe.reset();
  core.view = derive_view(core, now);
  paint_pane_of(p, 1032, 764);
  const Text* title = c.text("Chưa tìm thấy Zalo PC trên máy");
  ASSERT_NE(title, nullptr);
  // The notice is 480 wide, centred: 276 to 756. The icon's top is 110 above the
  // middle (272), the title 56 + 18 below that.
  EXPECT_EQ(title->rect, (Rect{276, 346, 756, 376}));
  // The recording canvas measures 7 px a character: buttons 109 and 130 wide with
  // 10 between them, 249 in all, centred from 391.
  ASSERT_EQ(core.pane_hit_regions.size(), 2u);
  EXPECT_EQ(core.pane_hit_regions[0].rect,
            (Rect{391, core.pane_hit_regions[0].rect.top, 500, core.pane_hit_regions[0].rect.bottom}));
  EXPECT_EQ(core.pane_hit_regions[1].rect.left, 510);
  EXPECT_EQ(core.pane_hit_regions[1].rect.right, 640);
  // The body wraps in the content width; the buttons follow it px(22) lower.
  const auto body =
      std::find_if(c.texts.begin(), c.texts.end(), [](const Text& t) { return t.format == TextFormat::Wrapped; });
  ASSERT_NE(body, c.texts.end());
  EXPECT_EQ(core.pane_hit_regions[0].rect.top, body->rect.bottom + 22);

  // A pane narrower than px(40): the text has no room, the buttons still centre.
  RecordingCanvas narrow;
  Painter q{narrow, 96};
  paint_pane_of(q, 30, 764);
  EXPECT_LE(narrow.text("Chưa tìm thấy Zalo PC trên máy")->rect.right -
                narrow.text("Chưa tìm thấy Zalo PC trên máy")->rect.left,
            0);
  EXPECT_EQ(core.pane_hit_regions[0].rect.left, -109);  // 249 wide around the middle of 30
}

TEST_F(Pane, TopBarButtonsNameAndPill) {
  RecordingCanvas c;
  Painter p{c, 96};
  session(5s, 42);
  core.view = derive_view(core, now);
  paint_top_bar_of(p, 248, 1280);
  // From the right: settings, stop, restart, reattach.
  ASSERT_EQ(core.hit_regions.size(), 4u);
  EXPECT_EQ(core.hit_regions[0].target, HitTarget::button_of(Command::Settings));
  EXPECT_EQ(core.hit_regions[0].rect.right, 1280 - 16);
  EXPECT_EQ(core.hit_regions[3].target, HitTarget::button_of(Command::Reattach));
  EXPECT_EQ(core.hit_regions[1].rect.right, core.hit_regions[0].rect.left - 8);
  const Text* name = c.text("Shop Hoa");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rect, (Rect{268, 0, 268 + 7 * 8, 56}));
  EXPECT_TRUE(c.has_text("Dữ liệu riêng"));

  // A long name keeps px(150) free before the buttons, where the pill still fits.
  core.config.accounts[0].name = std::string(200, 'x');
  core.view = derive_view(core, now);
  core.hit_regions.clear();
  RecordingCanvas d;
  Painter q{d, 96};
  paint_top_bar_of(q, 248, 1280);
  const int leftmost = core.hit_regions.back().rect.left;
  EXPECT_EQ(d.text(core.config.accounts[0].name)->rect.right, leftmost - 150);
  EXPECT_EQ(d.text("Dữ liệu riêng")->rect.left, leftmost - 150 + 10);

  // Without a session: "Mở Zalo" and "Cài đặt"; in a tiny window the name keeps px(40).
  core.sessions.clear();
  core.view = derive_view(core, now);
  core.hit_regions.clear();
  RecordingCanvas e;
  Painter r{e, 96};
  paint_top_bar_of(r, 248, 600);
  ASSERT_EQ(core.hit_regions.size(), 2u);
  EXPECT_EQ(core.hit_regions[1].target, HitTarget::button_of(Command::Open));
  const Text* squeezed = e.text(core.config.accounts[0].name);
  EXPECT_EQ(squeezed->rect.right - squeezed->rect.left, 40);
  EXPECT_FALSE(e.has_text("Dữ liệu riêng"));  // it would come closer than px(8) to the buttons
}

TEST_F(Pane, TopBarShowsTheMeterAfterThePillWhenItFitsWhole) {
  Session& s = session(5s, 42);
  const auto paint = [&](const std::string& name) {
    core.config.accounts[0].name = name;
    core.view = derive_view(core, now);
    core.hit_regions.clear();
    RecordingCanvas c;
    Painter p{c, 96};
    paint_top_bar_of(p, 248, 1280);
    return c;
  };
  const std::size_t without = paint("Shop Hoa").texts.size();
  s.meter.last = JobSample{412ull << 20, 0};
  s.meter.cpu_percent = 3;
  RecordingCanvas c = paint("Shop Hoa");
  ASSERT_TRUE(c.has_text("412 MB · 3 % CPU"));
  EXPECT_EQ(c.texts.size(), without + 1);
  EXPECT_EQ(c.text("412 MB · 3 % CPU")->rect.left, c.text("Dữ liệu riêng")->rect.right + 10);
  // A long name leaves room for the pill but not for the meter.
  EXPECT_FALSE(paint(std::string(200, 'x')).has_text("412 MB · 3 % CPU"));
}

}  // namespace
}  // namespace brivan
