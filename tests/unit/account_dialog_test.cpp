/*
 * Checks the account dialog without opening a window: its geometry at several DPIs, which swatch a
 * point belongs to, and what is painted for a given name and colour. The geometry test pins the
 * numbers of account_dialog_layout, and the other two tests build on its 96 DPI rectangles.
 * Painting goes to a recording canvas, which is then searched by text, kind and colour.
 */
#include "dialog/account_dialog_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recording_canvas.h"

namespace brivan {
namespace {

TEST(AccountDialog, GeometryAt96And144Dpi) {
  const AccountDialogLayout l = account_dialog_layout(96);
  EXPECT_EQ(l.width, 420);
  EXPECT_EQ(l.height, 252);
  EXPECT_EQ(l.edit, (Rect{24, 80, 24 + 420 - 96, 110}));
  EXPECT_EQ(l.swatches[0], (Rect{28, 154, 54, 180}));
  EXPECT_EQ(l.swatches[7], (Rect{308, 154, 334, 180}));
  EXPECT_EQ(l.preview, (Rect{360, 77, 396, 113}));
  EXPECT_EQ(l.cancel, (Rect{194, 202, 290, 234}));
  EXPECT_EQ(l.confirm, (Rect{300, 202, 396, 234}));

  const AccountDialogLayout big = account_dialog_layout(144);
  EXPECT_EQ(big.width, 630);
  EXPECT_EQ(big.swatches[1], (Rect{42 + 60, 231, 42 + 60 + 39, 270}));
  EXPECT_EQ(big.confirm.left, 630 - 36 - 144);

  // 24 + 4 to the first, then 26 + 14 a swatch, each length rounded on its own:
  // at 120 DPI 30 + 5 + i × (33 + 18), at 168 DPI 42 + 7 + i × (46 + 25).
  EXPECT_EQ(account_dialog_layout(120).swatches[7], (Rect{392, 193, 392 + 33, 193 + 33}));
  // Scaling the 40 pixel step as one length would give 49 + 7 × 70 = 539 here, not 546. The last
  // swatch is checked because one pixel of difference a step adds up there.
  EXPECT_EQ(account_dialog_layout(168).swatches[7], (Rect{546, 270, 546 + 46, 270 + 46}));
}

TEST(AccountDialog, SwatchesAnswerFourPixelsBeyondTheirEdgesAndTheGapMiddleChoosesNothing) {
  const AccountDialogLayout l = account_dialog_layout(96);
  const int y = 160;
  // Between swatch 0 (28..53) and swatch 1 (68..93) lie 14 pixels: 54..67.
  for (int x = 54; x <= 57; ++x) EXPECT_EQ(swatch_at(l, x, y), 0u) << x;
  for (int x = 58; x <= 63; ++x) EXPECT_EQ(swatch_at(l, x, y), std::nullopt) << x;
  for (int x = 64; x <= 67; ++x) EXPECT_EQ(swatch_at(l, x, y), 1u) << x;
  // Rectangles exclude their right and bottom edges: swatch 0 covers x 28..53 and y 154..179, so
  // four more pixels on each side accept x 24..57 and y 150..183.
  EXPECT_EQ(swatch_at(l, 25, y), 0u);  // 3 pixels left of the first
  EXPECT_EQ(swatch_at(l, 23, y), std::nullopt);
  EXPECT_EQ(swatch_at(l, 40, 150), 0u);
  EXPECT_EQ(swatch_at(l, 40, 149), std::nullopt);
  EXPECT_EQ(swatch_at(l, 40, 183), 0u);
  EXPECT_EQ(swatch_at(l, 40, 184), std::nullopt);
  EXPECT_EQ(swatch_at(l, 337, y), 7u);
  // The hand cursor shows over the swatch itself only.
  EXPECT_TRUE(over_swatch(l, 28, 154));
  // The margin still lets x = 54 choose swatch 0, but the swatch's own last pixel is 53.
  EXPECT_FALSE(over_swatch(l, 54, y));
}

TEST(AccountDialog, PaintShowsTheChosenSwatchAndThePreview) {
  const AccountDialogLayout l = account_dialog_layout(96);
  struct Case {
    std::string name;
    std::uint64_t colour;
    const char* preview;
  };
  for (const Case& c : {Case{"", 0, "?"}, Case{"  ", 2, "?"}, Case{"Bán hàng", 11, "BH"}}) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas;
    Painter p{canvas, 96};
    paint_account_dialog(p, l, "Thêm tài khoản Zalo", c.name, c.colour);
    const Text* title = canvas.text("Thêm tài khoản Zalo");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, Font::Heading);
    EXPECT_EQ(title->rect, (Rect{24, 18, 396, 44}));
    EXPECT_TRUE(canvas.has_text("Tên tài khoản"));
    EXPECT_TRUE(canvas.has_text("Màu nhận diện"));

    // A colour number beyond the eight swatches wraps around: 11 % 8 chooses swatch 3.
    const std::size_t chosen = c.colour % 8;
    const Rect& s = l.swatches[chosen];
    std::vector<Shape> ring;
    for (const Shape& shape : canvas.shapes) {
      if (shape.kind == "circle" && shape.colour == theme::kAccent) ring.push_back(shape);
    }
    ASSERT_EQ(ring.size(), 1u);  // only the chosen swatch has the ring
    EXPECT_EQ(ring[0].x, s.left - 3);
    EXPECT_EQ(ring[0].w, 26 + 6);

    const Text* preview = canvas.text(c.preview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->rect, l.preview);
    EXPECT_EQ(preview->colour, kAccountPalette[chosen].foreground);
    EXPECT_EQ(preview->font, Font::AccountName);
  }
}

}  // namespace
}  // namespace brivan
