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

TEST(HighContrast, EachPaletteColourTakesThePartsSystemColour) {
  using namespace theme;
  struct Case {
    Colour palette, fill, text;
  };
  const Case cases[] = {
      {kWhite, kBlack.window, kBlack.highlight_text},  // a background; white text lies on a coloured fill
      {kPaneBackground, kBlack.window, kBlack.window_text},
      {kText, kBlack.window, kBlack.window_text},
      {kSelected, kBlack.highlight, kBlack.window_text},
      {kSelectedName, kBlack.window, kBlack.highlight_text},
      {kAccent, kBlack.highlight, kBlack.hot_light},  // a first button; a link
      {kAccentHover, kBlack.highlight, kBlack.hot_light},
      {kRed, kBlack.highlight, kBlack.window_text},  // a badge; a status line
      {kGreen, kBlack.window_text, kBlack.window_text},
      {kAmber, kBlack.window_text, kBlack.window_text},
      {kMuted, kBlack.window_text, kBlack.window_text},
      {kHint, kBlack.window_text, kBlack.gray_text},
      {kOutline, kBlack.window_text, kBlack.window_text},
      {kSeparator, kBlack.window_text, kBlack.window_text},
      {kHover, kBlack.button_face, kBlack.window_text},
      {kButtonText, kBlack.window, kBlack.button_text},
      {kCoffee, kBlack.button_face, kBlack.window_text},
      {kCoffeeText, kBlack.window_text, kBlack.button_text},  // the cup; its label
      {kBubble, kBlack.window_text, kBlack.window_text},      // behind the logo's front bubble (kWhite: window)
      {kPill, kBlack.highlight, kBlack.window_text},
      {kPillText, kBlack.window, kBlack.highlight_text},
      {account_palette(2).background, kBlack.window, kBlack.window_text},  // an avatar's own colours
      {account_palette(2).foreground, kBlack.window, kBlack.window_text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(high_contrast_fill(c.palette, kBlack), c.fill) << std::hex << c.palette;
    EXPECT_EQ(high_contrast_text(c.palette, kBlack), c.text) << std::hex << c.palette;
  }
}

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
// like "High Contrast White", whose selection text has the background's colour.
TEST(HighContrastLogo, ItsSquareAndBubblesStayApart) {
  constexpr SystemColours kWhiteScheme{.window = 0xFFFFFF,
                                       .window_text = 0x000000,
                                       .highlight = 0x37006E,
                                       .highlight_text = 0xFFFFFF,
                                       .button_face = 0xFFFFFF,
                                       .button_text = 0x000000,
                                       .hot_light = 0x00009F,
                                       .gray_text = 0x600000};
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
