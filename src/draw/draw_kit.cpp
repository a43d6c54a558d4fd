/*
 * Builds the shared pieces of the painted surfaces from the shapes and texts that a Canvas offers.
 * Shapes cover one another in the order of the calls, so each background is filled before what
 * lies on it, while labels are queued and end up above every shape. Colours are passed as palette
 * values, which a high-contrast canvas looks up and replaces by system colours.
 */
#include "draw/draw_kit.h"

#include <algorithm>
#include <cmath>

#include "base/grapheme.h"
#include "base/normalize.h"
#include "base/unicode.h"
#include "base/utf.h"
#include "store/accounts.h"

namespace brivan {

std::string initials(const std::string& name) {
  // Words of whole characters: a letter typed with combining marks, a flag or
  // joined emoji each count as one. The name itself stays as it was written.
  std::vector<std::vector<std::u32string>> words(1);
  for (std::u32string& character : graphemes(nfc(utf8_to_utf32(name)))) {
    if (is_unicode_space(character[0])) {
      // Leading or repeated spaces open no further word, so only the last word can be empty when
      // the loop ends.
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back().push_back(std::move(character));
    }
  }
  // A trailing space or a blank name leaves an empty last word; once it is dropped, first[0] and
  // words.back()[0] below exist.
  if (words.back().empty()) words.pop_back();
  if (words.empty()) return "?";
  const auto& first = words.front();
  // "Anna Maria Berg" gives "AB", "Anna" gives "AN" and "A" alone stays "A".
  const std::u32string picked =
      words.size() == 1 ? first[0] + (first.size() > 1 ? first[1] : U"") : first[0] + words.back()[0];
  return unicode_upper(utf32_to_utf8(picked));
}

void draw_avatar(Painter& p, const Account& account, const std::string& initials, int x, int y, int size, bool dimmed) {
  if (!p.canvas.draw_avatar_picture(account.id, x, y, size)) {  // a picture is never dimmed
    const PaletteEntry& colours = account_palette(account.color);
    p.canvas.fill_circle(x, y, size, dimmed ? theme::kDimmedAvatar : colours.background);
    p.canvas.queue_text({x, y, x + size, y + size}, initials, Font::AvatarText,
                        dimmed ? theme::kHint : colours.foreground, TextFormat::Centred);
  }
  // In high contrast the circle's colours are the background's: a ring shows it.
  if (p.canvas.high_contrast()) p.canvas.outline_round_rect(x, y, size, size, size / 2, theme::kOutline, 1.0f);
}

// The label is measured in device pixels, so only the padding is scaled: a label 60 wide at 144
// DPI gives 60 + 48 = 108, and centring leaves 24 on each side.
int button_width(Painter& p, const std::string& label) { return p.canvas.text_width(label, Font::Button) + p.px(32); }

Rect button_rect(Painter& p, int x, int y, const std::string& label) {
  return {x, y, x + button_width(p, label), y + p.px(34)};
}

void draw_button(Painter& p, const Rect& rect, const std::string& label, bool primary, bool hovered) {
  const int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top, r = p.px(8);
  if (primary) {
    p.canvas.fill_round_rect(x, y, w, h, r, hovered ? theme::kAccentHover : theme::kAccent);
  } else {
    p.canvas.fill_round_rect(x, y, w, h, r, hovered ? theme::kHover : theme::kWhite);
    p.canvas.outline_round_rect(x, y, w, h, r, theme::kOutline, 1.0f);
  }
  p.canvas.queue_text(rect, label, Font::Button, primary ? theme::kWhite : theme::kButtonText, TextFormat::Centred);
}

void draw_focus_ring(Painter& p, const Rect& r) {
  // The ring grows by this on all four sides: a 100 by 34 button at 96 DPI gets one of 106 by 40.
  const int out = p.px(3);
  p.canvas.outline_round_rect(r.left - out, r.top - out, r.right - r.left + 2 * out, r.bottom - r.top + 2 * out,
                              p.px(10), theme::kAccent, 2.0f);
}

void draw_count_pill(Canvas& canvas, const Rect& r, const std::string& text) {
  const int h = r.bottom - r.top;
  canvas.fill_round_rect(r.left, r.top, r.right - r.left, h, h / 2, theme::kRed);
  canvas.queue_text(r, text, Font::Badge, theme::kWhite, TextFormat::Centred);
}

void draw_logo(Painter& p, int x, int y) {
  const int s = p.px(30);
  // The white bubble must come last: at 96 DPI it spans 6 to 21 across and 12 to 23 down, over the
  // corner of the one behind it at 10 to 24 and 7 to 17.
  p.canvas.fill_round_rect(x, y, s, s, p.px(8), theme::kAccent);
  p.canvas.fill_round_rect(x + p.px(10), y + p.px(7), p.px(14), p.px(10), p.px(5), theme::kBubble);
  p.canvas.fill_round_rect(x + p.px(6), y + p.px(12), p.px(15), p.px(11), p.px(5), theme::kWhite);
}

void draw_cup(Painter& p, int x, int y, int side) {
  // The glyph is laid out on a grid of 16 units, so a side of 32 makes each unit 2 pixels.
  const double u = side / 16.0;
  const auto r = [](double v) { return static_cast<int>(std::round(v)); };  // halves away from zero
  const Colour c = theme::kCoffeeText;
  // The handle goes first because the body hides its left part: at side 16 it starts at 9, while
  // the body reaches from 1 to 12.
  p.canvas.outline_round_rect(x + r(8.5 * u), y + r(5.5 * u), r(6 * u), r(6 * u), r(3 * u), c,
                              static_cast<float>(std::max(1.6 * u, 1.0)));
  p.canvas.fill_round_rect(x + r(u), y + r(4 * u), r(10.5 * u), r(9 * u), r(2.5 * u), c);
  p.canvas.fill_round_rect(x, y + r(14 * u), r(13.5 * u), r(2 * u), r(u), c);
  p.canvas.fill_round_rect(x + r(3.5 * u), y, r(1.6 * u), r(3 * u), r(u), c);
  p.canvas.fill_round_rect(x + r(7 * u), y, r(1.6 * u), r(3 * u), r(u), c);
}

}  // namespace brivan
