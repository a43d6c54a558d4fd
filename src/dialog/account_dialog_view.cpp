/*
 * Computes the dialog's rectangles for a DPI, then answers hit tests and paints from that same
 * layout, so clicks land where things are drawn. The layout is worked out once and passed to the
 * other functions, which keep no state. Painting starts with the white background and lays
 * everything else over it. The field and buttons get only their places here, as they are not
 * painted.
 */
#include "dialog/account_dialog_view.h"

namespace brivan {
namespace {

constexpr Colour kLabel = 0x4B5563;
// Added to the scaled swatch rectangles as it is.
constexpr int kSwatchReach = 4;  // unscaled

Rect square(int left, int top, int side) { return {left, top, left + side, top + side}; }

Rect grown(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

}  // namespace

AccountDialogLayout account_dialog_layout(unsigned dpi) {
  const auto s = [dpi](double n) { return px(n, dpi); };
  AccountDialogLayout l;
  l.width = s(420);
  l.height = s(252);
  // Leaves room for both margins, the preview and a gap: unscaled, 420 - 96 = 324, so the field
  // ends at 348 and the preview starts at 360.
  const int edit_width = l.width - (2 * s(24) + s(36) + s(12));
  l.edit = {s(24), s(80), s(24) + edit_width, s(80) + s(30)};
  for (int i = 0; i < 8; ++i) {
    // Each length is scaled on its own, as it is drawn, so that the gaps add up
    // at every DPI. In 64 bits: px saturates at absurd DPIs, and the sum must not overflow.
    const auto left = static_cast<int>(std::int64_t{s(24)} + s(4) + std::int64_t{i} * (std::int64_t{s(26)} + s(14)));
    l.swatches[i] = square(left, s(154), s(26));
  }
  // Three units higher than the field and six taller, so that both share a centre line.
  l.preview = square(l.width - s(24) - s(36), s(77), s(36));
  const int button_top = l.height - s(32) - s(18);
  // Laid out from the right margin: unscaled, Cancel spans 194 to 290 and the confirm button 300
  // to 396.
  const int cancel_left = l.width - s(24) - (2 * s(96) + s(10));
  const int confirm_left = l.width - s(24) - s(96);
  l.cancel = {cancel_left, button_top, cancel_left + s(96), button_top + s(32)};
  l.confirm = {confirm_left, button_top, confirm_left + s(96), button_top + s(32)};
  return l;
}

// Gives nothing when no swatch is near, so the caller can keep the present colour.
std::optional<std::size_t> swatch_at(const AccountDialogLayout& layout, int x, int y) {
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < layout.swatches.size(); ++i) {
    if (grown(layout.swatches[i], kSwatchReach).contains(x, y)) chosen = i;
  }
  return chosen;
}

bool over_swatch(const AccountDialogLayout& layout, int x, int y) {
  for (const Rect& r : layout.swatches) {
    if (r.contains(x, y)) return true;
  }
  return false;
}

void paint_account_dialog(Painter& p, const AccountDialogLayout& l, const std::string& title, const std::string& name,
                          std::uint64_t colour) {
  Canvas& c = p.canvas;
  const int w = l.width;
  c.fill_rect({0, 0, w, l.height}, theme::kWhite);
  c.queue_text({p.px(24), p.px(18), w - p.px(24), p.px(44)}, title, Font::Heading, theme::kText, TextFormat::Left);
  c.queue_text({p.px(24), p.px(56), w, p.px(76)}, "Tên tài khoản", Font::Body, kLabel, TextFormat::Left);
  c.queue_text({p.px(24), p.px(124), w, p.px(144)}, "Màu nhận diện", Font::Body, kLabel, TextFormat::Left);

  // Any number is accepted and wraps round the eight swatches, so 10 marks the one at index 2.
  const std::size_t chosen = colour % 8;
  for (std::size_t i = 0; i < l.swatches.size(); ++i) {
    const Rect& r = l.swatches[i];
    const int side = r.right - r.left;
    if (i == chosen) {
      // The order makes the ring: the white circle covers all but the outer two units of the
      // accent circle, and the swatch then leaves a thin white gap inside it.
      c.fill_circle(r.left - p.px(3), r.top - p.px(3), side + p.px(6), theme::kAccent);
      c.fill_circle(r.left - p.px(1), r.top - p.px(1), side + p.px(2), theme::kWhite);
    }
    c.fill_circle(r.left, r.top, side, kAccountPalette[i].background);
    // A corner radius of half the side turns the square outline into a circle.
    c.outline_round_rect(r.left, r.top, side, side, side / 2, kAccountPalette[i].foreground, 1.0f);
  }

  const PaletteEntry& palette = account_palette(colour);
  const Rect& v = l.preview;
  c.fill_circle(v.left, v.top, v.right - v.left, palette.background);
  c.queue_text(v, initials(name), Font::AccountName, palette.foreground, TextFormat::Centred);
}

}  // namespace brivan
