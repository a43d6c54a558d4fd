#include "draw/high_contrast.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "draw/draw_kit.h"
#include "main_window_paint.h"
#include "recording_canvas.h"
#include "state/account_view.h"

namespace brivan {
namespace {

// Windows' "High Contrast Black": every colour differs, so a mapping to the wrong
// part shows.
constexpr SystemColours kBlack{.window = 0x000000,
                               .window_text = 0xFFFFFF,
                               .highlight = 0x1AEBFF,
                               .highlight_text = 0x010101,
                               .button_face = 0x020202,
                               .button_text = 0xFEFEFE,
                               .hot_light = 0xFFFF00,
                               .gray_text = 0x3FF23F};
// "High Contrast White", whose selection text has the background's colour.
constexpr SystemColours kWhiteScheme{.window = 0xFFFFFF,
                                     .window_text = 0x000000,
                                     .highlight = 0x37006E,
                                     .highlight_text = 0xFFFFFF,
                                     .button_face = 0xFFFFFF,
                                     .button_text = 0x000000,
                                     .hot_light = 0x00009F,
                                     .gray_text = 0x600000};

class HighContrastPaint : public ::testing::Test {
 protected:
  HighContrastPaint() {
    core.zalo_exe = "C:\\Zalo\\Zalo.exe";
    core.config.accounts = {{"a", "Shop Hoa"}, {"b", "Cá nhân"}, {"c", "Kho"}};
    core.config.selected = "b";
    Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
    s.window = 1;
    s.status = SessionStatus::Running;
    s.unread_count = 4;
    core.sessions.emplace("a", std::move(s));
    core.view = derive_view(core, MonotonicTime{});
  }
  // The main window's surfaces painted through the high-contrast canvas.
  RecordingCanvas paint(const std::optional<SystemColours>& system) {
    RecordingCanvas recorded;
    HighContrastCanvas canvas(recorded, system);
    paint_main_window_surfaces(canvas, core);
    return recorded;
  }
  AppCore core;
};

// Everything is painted in the scheme's colours: no colour of Brivan's palette
// is left, the selected row's texts are the selection's, every avatar has a ring.
TEST_F(HighContrastPaint, OnlyTheSchemesColoursArePainted) {
  const RecordingCanvas c = paint(kBlack);
  const std::set<Colour> scheme{kBlack.window,      kBlack.window_text, kBlack.highlight, kBlack.highlight_text,
                                kBlack.button_face, kBlack.button_text, kBlack.hot_light, kBlack.gray_text};
  for (const Shape& s : c.shapes) EXPECT_TRUE(scheme.count(s.colour)) << s.kind << " " << std::hex << s.colour;
  for (const Text& t : c.texts) EXPECT_TRUE(scheme.count(t.colour)) << t.text << " " << std::hex << t.colour;
  ASSERT_NE(c.text("Cá nhân"), nullptr);
  EXPECT_EQ(c.text("Cá nhân")->colour, kBlack.highlight_text);
  EXPECT_EQ(c.text(core.view.accounts[1].label)->colour, kBlack.highlight_text);  // on the selected row
  EXPECT_EQ(c.text("4")->colour, kBlack.highlight_text);                          // the badge's number
  const auto rings = std::count_if(c.shapes.begin(), c.shapes.end(), [](const Shape& s) {
    return s.kind == "outline" && s.colour == kBlack.window_text && s.w == 36 && s.r == 18;
  });
  EXPECT_EQ(rings, 3);
}

// Every text can be read in either scheme: its colour differs from that of the
// last fill drawn beneath it, on the selected row, a hovered one, a badge, the
// top bar and its buttons.
TEST_F(HighContrastPaint, EveryTextDiffersFromTheFillBeneathIt) {
  core.hover = HitTarget::row_of(2);
  core.view = derive_view(core, MonotonicTime{});
  using Surface = void (*)(Painter&, AppCore&);
  const Surface surfaces[] = {[](Painter& p, AppCore& core) { paint_sidebar(p, core); },
                              [](Painter& p, AppCore& core) { paint_top_bar(p, core); },
                              [](Painter& p, AppCore& core) { paint_pane(p, core); }};
  for (const SystemColours& scheme : {kBlack, kWhiteScheme}) {
    SCOPED_TRACE(scheme.window == kBlack.window ? "black" : "white");
    paint(scheme);  // lays the surfaces out
    // Each surface is a window of its own, with its own origin.
    for (const Surface surface : surfaces) {
      RecordingCanvas c;
      HighContrastCanvas canvas(c, scheme);
      Painter p{canvas, 96};
      surface(p, core);
      for (const Text& t : c.texts) {
        const int x = (t.rect.left + t.rect.right) / 2, y = (t.rect.top + t.rect.bottom) / 2;
        const Shape* beneath = nullptr;
        for (const Shape& f : c.shapes) {
          if (f.kind != "outline" && x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h) beneath = &f;
        }
        ASSERT_NE(beneath, nullptr) << t.text;
        EXPECT_NE(t.colour, beneath->colour) << t.text << " on a " << beneath->kind << " " << std::hex << t.colour;
      }
    }
  }
}

// Without high contrast the canvas passes every colour on as the palette has it.
TEST_F(HighContrastPaint, OffItPaintsThePalette) {
  RecordingCanvas direct;
  paint_main_window_surfaces(direct, core);
  const RecordingCanvas through = paint(std::nullopt);
  ASSERT_EQ(through.shapes.size(), direct.shapes.size());
  ASSERT_EQ(through.texts.size(), direct.texts.size());
  for (std::size_t i = 0; i < direct.shapes.size(); ++i) EXPECT_EQ(through.shapes[i].colour, direct.shapes[i].colour);
  for (std::size_t i = 0; i < direct.texts.size(); ++i) EXPECT_EQ(through.texts[i].colour, direct.texts[i].colour);
}

// The logo's two bubbles and its square stay three colours, also in a scheme
// like "High Contrast White".
TEST(HighContrastLogo, ItsSquareAndBubblesStayApart) {
  for (const SystemColours& scheme : {kBlack, kWhiteScheme}) {
    RecordingCanvas recorded;
    HighContrastCanvas canvas(recorded, scheme);
    Painter p{canvas, 96};
    draw_logo(p, 0, 0);
    ASSERT_EQ(recorded.shapes.size(), 3u);
    const std::set<Colour> colours{recorded.shapes[0].colour, recorded.shapes[1].colour, recorded.shapes[2].colour};
    EXPECT_EQ(colours.size(), 3u) << std::hex << scheme.window;
  }
}

}  // namespace
}  // namespace brivan
