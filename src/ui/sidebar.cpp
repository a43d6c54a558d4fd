#include "ui/sidebar.h"

#include <algorithm>

#include "program/product.h"
#include "state/key_focus.h"
#include "state/notifications.h"
#include "state/window_layout.h"

namespace brivan {
namespace {

// What the painters of one row share. It holds references into the layout and the core, so it must
// not outlive the paint.
struct Row {
  const SidebarRowLayout& layout;
  const Account& account;
  const AccountView& view;
  bool selected;
  // The colour laid behind the status dot and the unread marks, a little larger than they are, so
  // that a band of it parts them from the avatar.
  Colour ring() const { return selected ? theme::kSelected : theme::kWhite; }
};

// Selection comes before hover, so the selected row keeps its colour under the mouse. The focus
// outline needs keyboard_cues as well, which on_main_button_up clears when the mouse is used.
void paint_row_background(Painter& p, const AppCore& core, const Row& row) {
  const Rect& r = row.layout.card;
  if (row.selected) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kSelected);
    if (core.keyboard_cues && current_focus(core).place == KeyFocus::Place::Sidebar) {
      p.canvas.outline_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kAccent, 2.0f);
    }
  } else if (core.hover == HitTarget::row_of(row.layout.index)) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kHover);
  }
}

// The dot in the avatar's bottom-right corner, on a ring of the row's colour.
void paint_status_dot(Painter& p, const Row& row, int avatar_right, int avatar_bottom, int d) {
  const int x = avatar_right + p.px(2) - d, y = avatar_bottom + p.px(2) - d;
  p.canvas.fill_circle(x, y, d, row.ring());
  const int inner = d - p.px(4);
  p.canvas.fill_circle(x + p.px(2), y + p.px(2), inner, row.view.dot);
  // A resting account's dot is a crescent moon: the ring's colour bites into it.
  if (row.view.kind == StatusKind::Resting) {
    p.canvas.fill_circle(x + p.px(2) + inner / 3, y + p.px(2) - inner / 5, inner * 3 / 4, row.ring());
  }
}

void paint_expanded_row(Painter& p, const AppCore& core, const Row& row) {
  const Rect& card = row.layout.card;
  const int height = card.bottom - card.top;
  paint_row_background(p, core, row);
  const int size = p.px(36);
  const int ax = p.px(10) + p.px(10), ay = card.top + (height - size) / 2;
  draw_avatar(p, row.account, row.view.initials, ax, ay, size, row.view.dimmed);
  paint_status_dot(p, row, ax + size, ay + size, p.px(11));
  paint_unread_marker(p, row.view, card.right - p.px(10), card.top, height);

  // The two lines meet 1 unit below the middle: for a card from 100 to 156 at one pixel to the
  // unit, the name takes 109 to 129 and the status 129 to 147.
  const int left = row.layout.text_left, right = row.layout.text_right, middle = card.top + height / 2;
  const Colour name_colour = row.selected ? theme::kSelectedName : row.view.dimmed ? theme::kMuted : theme::kText;
  p.canvas.queue_text({left, middle - p.px(19), right, middle + p.px(1)}, row.view.name, Font::AccountName, name_colour,
                      TextFormat::LeftEllipsis);
  p.canvas.queue_text({left, middle + p.px(1), right, middle + p.px(19)}, row.view.label, Font::Small,
                      status_colour(p, row.view, row.selected), TextFormat::LeftEllipsis);
}

void paint_collapsed_row(Painter& p, const AppCore& core, const Row& row, int W) {
  const Rect& card = row.layout.card;
  paint_row_background(p, core, row);
  const int size = p.px(38);
  // Centred across the whole sidebar, not in the card: a width of 72 puts an avatar of 38 from 17
  // to 55.
  const int ax = (W - size) / 2, ay = card.top + (card.bottom - card.top - size) / 2;
  draw_avatar(p, row.account, row.view.initials, ax, ay, size, row.view.dimmed);
  paint_status_dot(p, row, ax + size, ay + size, p.px(12));

  if (const std::uint32_t count = row.view.badge) {
    const std::string text = badge_text(count);
    // At least as wide as it is high, so a short number sits in a circle. The pill is centred 2
    // units left of the avatar's right edge and grows to both sides: with that edge at 55, a width
    // of 18 spans 44 to 62 and one of 28 spans 39 to 67.
    const int b = p.px(18), bw = std::max(p.canvas.text_width(text, Font::Badge) + p.px(10), b);
    const int bx = ax + size - bw / 2 - p.px(2), by = ay - p.px(5), ring = p.px(2);
    p.canvas.fill_round_rect(bx - ring, by - ring, bw + 2 * ring, b + 2 * ring, (b + 2 * ring) / 2, row.ring());
    draw_count_pill(p.canvas, {bx, by, bx + bw, by + b}, text);
  } else if (row.view.mark) {
    const int d = p.px(12), dx = ax + size + p.px(1) - d, dy = ay - p.px(1), ring = p.px(2);
    p.canvas.fill_circle(dx - ring, dy - ring, d + 2 * ring, row.ring());
    p.canvas.fill_circle(dx, dy, d, theme::kRed);
  }
}

// The dragged row's card: an accent outline and a line along its top edge.
// (Texts are drawn above every shape, so the rows themselves move from slot to
// slot rather than float over the others.)
void paint_dragged_row(Painter& p, const Rect& r) {
  p.canvas.outline_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kAccent, 2.0f);
  p.canvas.fill_round_rect(r.left, r.top - p.px(3), r.right - r.left, p.px(2), p.px(1), theme::kAccent);
}

void paint_rows(Painter& p, const AppCore& core) {
  const bool dragging = core.drag && core.drag->dragging;
  for (const SidebarRowLayout& layout : core.sidebar.rows) {
    const std::size_t k = layout.index;
    if (k >= core.config.accounts.size() || k >= core.view.accounts.size()) continue;
    const Row row{layout, core.config.accounts[k], core.view.accounts[k], core.view.selected == k};
    if (core.sidebar.collapsed) {
      paint_collapsed_row(p, core, row, core.sidebar.width);
    } else {
      paint_expanded_row(p, core, row);
    }
    if (dragging && k == core.drag->from) paint_dragged_row(p, layout.card);
  }
}

// The toggle "«" or "»": a hover fill and the glyph one unit above centre.
void paint_toggle(Painter& p, const AppCore& core, const char* glyph) {
  const Rect& r = core.sidebar.toggle;
  if (core.hover == HitTarget::button_of(Command::ToggleSidebar)) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(6), theme::kHover);
  }
  p.canvas.queue_text({r.left, r.top - p.px(1), r.right, r.bottom - p.px(1)}, glyph, Font::Large, theme::kMuted,
                      TextFormat::Centred);
}

void paint_expanded(Painter& p, const AppCore& core) {
  const SidebarLayout& s = core.sidebar;
  const int W = s.width;
  draw_logo(p, p.px(18), p.px(14));
  p.canvas.queue_text({p.px(18) + p.px(30) + p.px(10), p.px(14), W, p.px(14) + p.px(30)}, kProductName, Font::Title,
                      theme::kText, TextFormat::Left);
  paint_toggle(p, core, "«");

  const std::size_t n = core.config.accounts.size();
  std::string header = "Tài khoản (" + std::to_string(n) + ")";
  // Counts marked accounts, one apiece whatever their number of messages: three accounts with two
  // marked give "Tài khoản (3) · 2 có tin mới", and with none marked the second half is left off.
  const auto marked =
      std::count_if(core.view.accounts.begin(), core.view.accounts.end(), [](const AccountView& v) { return v.mark; });
  if (marked) header += " · " + std::to_string(marked) + " có tin mới";
  p.canvas.queue_text({p.px(20), p.px(62), W - p.px(16), p.px(62) + p.px(22)}, header, Font::Small, theme::kMuted,
                      TextFormat::Left);

  paint_rows(p, core);
  // Fewer rows than accounts means the list is cut. The hint points down at the top, both ways in
  // between, and up once nothing is left below.
  if (s.rows.size() < n) {
    const char* hint = core.scroll == 0 ? "▼ Cuộn để xem thêm" : s.more_below ? "▲ ▼ Cuộn để xem thêm" : "▲ Cuộn lên";
    p.canvas.queue_text({0, s.list.bottom - p.px(2), W, s.list.bottom + p.px(12)}, hint, Font::Small, theme::kHint,
                        TextFormat::Centred);
  }

  // Coffee: the cup and its label centred together.
  const Rect& c = s.coffee;
  const int bw = c.right - c.left, coffee_h = c.bottom - c.top;
  p.canvas.fill_round_rect(c.left, c.top, bw, coffee_h, p.px(10),
                           core.hover == HitTarget::button_of(Command::Donate) ? theme::kCoffeeHover : theme::kCoffee);
  p.canvas.outline_round_rect(c.left, c.top, bw, coffee_h, p.px(10), theme::kCoffeeOutline, 1.0f);
  const int label_w = p.canvas.text_width(kDonateLabel, Font::Button);
  // Cup, gap and label are centred as one group: a button 228 wide with a label of 100 leaves (228
  // - 16 - 8 - 100) / 2 = 52 before the cup, and the label starts 24 after the cup's left edge.
  const int cup_x = c.left + (bw - p.px(16) - p.px(8) - label_w) / 2;
  draw_cup(p, cup_x, c.top + (coffee_h - p.px(16)) / 2, p.px(16));
  p.canvas.queue_text({cup_x + p.px(16) + p.px(8), c.top, c.right, c.bottom}, kDonateLabel, Font::Button,
                      theme::kCoffeeText, TextFormat::Left);

  const Rect& a = s.add;
  p.canvas.fill_round_rect(a.left, a.top, a.right - a.left, a.bottom - a.top, p.px(10),
                           core.hover == HitTarget::button_of(Command::AddAccount) ? theme::kHover : theme::kWhite);
  p.canvas.outline_round_rect(a.left, a.top, a.right - a.left, a.bottom - a.top, p.px(10), theme::kOutline, 1.0f);
  p.canvas.queue_text(a, std::string("+   ") + kAddAccountLabel, Font::Button, theme::kButtonText, TextFormat::Centred);

  p.canvas.queue_text(s.footer_rect, s.footer, Font::Small, s.footer_warning ? theme::kAmber : theme::kHint,
                      TextFormat::Centred);
  p.canvas.queue_text({0, s.maker.top, W, s.maker.bottom}, maker_credit(), Font::Small,
                      core.hover == HitTarget::button_of(Command::HomePage) ? theme::kAccentHover : theme::kAccent,
                      TextFormat::Centred);
}

void paint_collapsed(Painter& p, const AppCore& core) {
  const SidebarLayout& s = core.sidebar;
  const int W = s.width;
  draw_logo(p, (W - p.px(30)) / 2, p.px(14));
  paint_toggle(p, core, "»");

  paint_rows(p, core);
  if (s.more_below) {
    p.canvas.queue_text({0, s.list.bottom - p.px(4), W, s.list.bottom + p.px(12)}, "▼", Font::Small, theme::kHint,
                        TextFormat::Centred);
  }

  const Rect& c = s.coffee;
  const int d = c.right - c.left;
  p.canvas.fill_circle(c.left, c.top, d,
                       core.hover == HitTarget::button_of(Command::Donate) ? theme::kCoffeeHover : theme::kCoffee);
  p.canvas.outline_round_rect(c.left, c.top, d, d, d / 2, theme::kCoffeeOutline, 1.0f);
  draw_cup(p, c.left + p.px(1) + (d - p.px(18)) / 2, c.top + (d - p.px(18)) / 2, p.px(18));

  const Rect& a = s.add;
  // The diameter is the coffee button's width, used here too, so the layout must give both buttons
  // the same size or the circle will not fit s.add.
  p.canvas.fill_circle(a.left, a.top, d,
                       core.hover == HitTarget::button_of(Command::AddAccount) ? theme::kHover : theme::kWhite);
  p.canvas.outline_round_rect(a.left, a.top, d, d, d / 2, theme::kOutline, 1.0f);
  p.canvas.queue_text({a.left, a.top - p.px(2), a.right, a.bottom - p.px(2)}, "+", Font::Large, theme::kButtonText,
                      TextFormat::Centred);
}

}  // namespace

Colour status_colour(const Painter& p, const AccountView& view, bool selected) {
  return selected && p.canvas.high_contrast() ? theme::kSelectedName : view.text;
}

int paint_unread_marker(Painter& p, const AccountView& view, int right, int top, int height) {
  if (view.badge) {
    const std::string text = badge_text(view.badge);
    const int bh = p.px(20), bw = std::max(p.canvas.text_width(text, Font::Badge) + p.px(12), p.px(20));
    const int bx = right - bw, by = top + (height - bh) / 2;
    draw_count_pill(p.canvas, {bx, by, bx + bw, by + bh}, text);
  } else if (view.mark) {
    const int d = p.px(10), dx = right - p.px(14);
    p.canvas.fill_circle(dx, top + (height - d) / 2, d, theme::kRed);
  }
  // The width comes from unread_marker_width, not from the shapes drawn above, so a size or margin
  // changed here has to be matched there, or the texts may run into the marker.
  return right - unread_marker_width(p, view);
}

void paint_sidebar(Painter& p, const AppCore& core) {
  const SidebarLayout& s = core.sidebar;
  p.canvas.fill_rect({0, 0, s.width, s.height}, theme::kWhite);
  // Painted after the white, over its last column; the line stays one pixel wide whatever the
  // scale.
  p.canvas.fill_rect({s.width - 1, 0, s.width, s.height}, theme::kSeparator);
  if (s.collapsed) {
    paint_collapsed(p, core);
  } else {
    paint_expanded(p, core);
  }
}

}  // namespace brivan
