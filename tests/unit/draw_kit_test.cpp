/*
 * Checks the small drawing helpers on which painted controls and mouse handling rest: initials
 * from a name, lengths scaled to the screen's DPI, palette choice, button drawing and hit testing.
 * Most are plain functions compared with worked values. Buttons are drawn through a Painter onto a
 * recording canvas, which keeps shapes and texts in drawing order for later inspection.
 */
#include "draw/draw_kit.h"

#include <gtest/gtest.h>

#include "recording_canvas.h"

namespace brivan {
namespace {

TEST(DrawKit, Initials) {
  // Several words give the first letters of the first and last ones; a single word gives its first
  // two. A letter here is what the reader sees, so a flag or a joined family emoji counts as one.
  // Upper-casing may lengthen it: "ßa" becomes "SSA".
  const std::pair<const char*, const char*> cases[] = {
      {"", "?"},
      {"   ", "?"},
      {"an", "AN"},
      {"a", "A"},
      {"Bán hàng 1", "B1"},
      {"  nguyễn  văn  an ", "NA"},
      {"élan", "ÉL"},
      {"straße", "ST"},
      {"ßa", "SSA"},
      {"A\u0301nh", "\u00C1N"},  // typed with a combining acute: the accent stays on its letter
      {"Nguye\u0302\u0303n Tuye\u0302\u0301t", "NT"},
      {"e\u0302\u0301 Lan", "\u1EBEL"},                        // ế, composed and upper-cased
      {"\U0001F1FB\U0001F1F3 Shop", "\U0001F1FB\U0001F1F3S"},  // a whole flag
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"Lan\u3000Anh", "LA"},  // ideographic space separates words
      {"Lan\u00A0Anh", "LA"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(initials(name), expected) << name;
}

TEST(DrawKit, PxScalesEachLengthSeparately) {
  // A length is multiplied by the DPI over 96: 8 * 120 / 96 = 10.
  EXPECT_EQ(px(8, 120), 10);
  EXPECT_EQ(px(14, 120), 18);  // 17.5 rounds up
  EXPECT_EQ(px(56, 144), 84);
  EXPECT_EQ(px(62, 144) + px(28, 144), 135);
  EXPECT_EQ(px(90, 144), 135);
}

TEST(DrawKit, PaletteUsesTheLowThreeBits) {
  // 9 is 8 + 1, so it wraps to entry 1; any stored color thus finds an entry.
  EXPECT_EQ(account_palette(9).background, kAccountPalette[1].background);
  EXPECT_EQ(account_palette(255).foreground, kAccountPalette[7].foreground);
}

TEST(DrawKit, ButtonSizeAndStyles) {
  RecordingCanvas c;
  Painter p{c, 96};
  const Rect open = button_rect(p, 10, 20, "Mở Zalo"), stop = button_rect(p, 100, 20, "Tắt");
  // Seven characters at 7 px plus 32 of padding make 81 wide, and the height is 34.
  EXPECT_EQ(open, (Rect{10, 20, 10 + 7 * 7 + 32, 54}));
  EXPECT_EQ(stop.right - stop.left, 3 * 7 + 32);
  draw_button(p, open, "Mở Zalo", true, false);
  draw_button(p, stop, "Tắt", false, true);
  // The primary button records one shape, the secondary two, its fill before its outline, so these
  // indexes depend on the drawing order.
  EXPECT_EQ(c.shapes[0].colour, theme::kAccent);
  EXPECT_EQ(c.shapes[1].colour, theme::kHover);  // hovered secondary
  EXPECT_EQ(c.shapes[2].kind, "outline");
  EXPECT_EQ(c.text("Mở Zalo")->colour, theme::kWhite);
  EXPECT_EQ(c.text("Tắt")->colour, theme::kButtonText);
}

TEST(DrawKit, HitTestPrefersTheRegionAddedLater) {
  const std::vector<HitRegion> regions = {{{0, 0, 100, 100}, HitTarget::row_of(0)},
                                          {{50, 50, 80, 80}, HitTarget::button_of(Command::Stop)}};
  EXPECT_EQ(hit_test(regions, 60, 60), HitTarget::button_of(Command::Stop));
  EXPECT_EQ(hit_test(regions, 10, 10), HitTarget::row_of(0));
  EXPECT_EQ(hit_test(regions, 100, 10), HitTarget{});  // right edge is outside
  // One pixel past the button's last column, the row underneath is hit again.
  EXPECT_EQ(hit_test(regions, 80, 79), HitTarget::row_of(0));
}

}  // namespace
}  // namespace brivan
