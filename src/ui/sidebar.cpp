#include "ui/sidebar.h"

#include <algorithm>

#include "state/notifications.h"
#include "state/quiet.h"
#include "store/accounts.h"
#include "store/product.h"
#include "ui/sidebar_drag.h"

namespace brivan {
namespace {

struct Row {
  std::size_t index;
  const Account& account;
  const AccountView& view;
  int top;     // T
  int height;  // h
  bool selected;
  Colour ring() const { return selected ? theme::kSelected : theme::kWhite; }
};

void paint_row_background(Painter& p, const AppCore& core, const Row& row, const Rect& r) {
  if (row.selected) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kSelected);
    if (core.keyboard_cues) {
      p.canvas.outline_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kAccent, 2.0f);
    }
  } else if (core.hover == HitTarget::row_of(row.index)) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kHover);
  }
}

// The dot in the avatar's bottom-right corner, on a ring of the row's colour.
void paint_status_dot(Painter& p, const Row& row, int avatar_right, int avatar_bottom, int d) {
  const int x = avatar_right + p.px(2) - d, y = avatar_bottom + p.px(2) - d;
  p.canvas.fill_circle(x, y, d, row.ring());
  p.canvas.fill_circle(x + p.px(2), y + p.px(2), d - p.px(4), row.view.dot);
}

void paint_expanded_row(Painter& p, AppCore& core, const Row& row, int W) {
  const Rect rect{p.px(10), row.top, W - p.px(10), row.top + row.height};
  paint_row_background(p, core, row, rect);
  const int size = p.px(36);
  const int ax = p.px(10) + p.px(10), ay = row.top + (row.height - size) / 2;
  draw_avatar(p, row.account, ax, ay, size, row.view.dimmed);
  paint_status_dot(p, row, ax + size, ay + size, p.px(11));

  const int right = paint_unread_marker(p, row.view, W - p.px(10) - p.px(10), row.top, row.height);

  const int left = ax + size + p.px(12), middle = row.top + row.height / 2;
  const Colour name_colour = row.selected ? theme::kSelectedName : row.view.dimmed ? theme::kMuted : theme::kText;
  p.canvas.queue_text({left, middle - p.px(19), right, middle + p.px(1)}, row.account.name, Font::AccountName,
                      name_colour, TextFormat::LeftEllipsis);
  if (p.canvas.text_width(row.account.name, Font::AccountName) > right - left) core.cut_names.insert(row.index);
  if (p.canvas.text_width(row.view.label, Font::Small) > right - left) core.cut_statuses.insert(row.index);
  p.canvas.queue_text({left, middle + p.px(1), right, middle + p.px(19)}, row.view.label, Font::Small, row.view.text,
                      TextFormat::LeftEllipsis);
  core.hit_regions.push_back({rect, HitTarget::row_of(row.index)});
}

void paint_collapsed_row(Painter& p, AppCore& core, const Row& row, int W) {
  const Rect rect{p.px(8), row.top, W - p.px(8), row.top + row.height};
  paint_row_background(p, core, row, rect);
  const int size = p.px(38);
  const int ax = (W - size) / 2, ay = row.top + (row.height - size) / 2;
  draw_avatar(p, row.account, ax, ay, size, row.view.dimmed);
  paint_status_dot(p, row, ax + size, ay + size, p.px(12));

  if (const std::uint32_t count = row.view.badge) {
    const std::string text = badge_text(count);
    const int b = p.px(18), bw = std::max(p.canvas.text_width(text, Font::Badge) + p.px(10), b);
    const int bx = ax + size - bw / 2 - p.px(2), by = ay - p.px(5), ring = p.px(2);
    p.canvas.fill_round_rect(bx - ring, by - ring, bw + 2 * ring, b + 2 * ring, (b + 2 * ring) / 2, row.ring());
    draw_count_pill(p.canvas, {bx, by, bx + bw, by + b}, text);
  } else if (row.view.mark) {
    const int d = p.px(12), dx = ax + size + p.px(1) - d, dy = ay - p.px(1), ring = p.px(2);
    p.canvas.fill_circle(dx - ring, dy - ring, d + 2 * ring, row.ring());
    p.canvas.fill_circle(dx, dy, d, theme::kRed);
  }
  core.hit_regions.push_back({rect, HitTarget::row_of(row.index)});
}

// The rows in the order they are shown: while a row is dragged, in the order a
// release would leave them, so the row follows the pointer from slot to slot.
// (Texts are drawn above every shape, so a row floating over others would mix
// its text with theirs.)
std::vector<std::size_t> shown_order(const AppCore& core) {
  std::vector<std::size_t> order(core.config.accounts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (core.drag && core.drag->moving) move_account(order, core.drag->from, drag_target_index(core));
  return order;
}

// The dragged row's card: an accent outline and a line along its top edge.
void paint_dragged_row(Painter& p, const Rect& r) {
  p.canvas.outline_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(10), theme::kAccent, 2.0f);
  p.canvas.fill_round_rect(r.left, r.top - p.px(3), r.right - r.left, p.px(2), p.px(1), theme::kAccent);
}

// Clamps the scroll offset and paints the visible rows; whether rows remain below.
bool paint_rows(Painter& p, AppCore& core, const Rect& list, int W, bool collapsed) {
  const int pitch = p.px(kSidebarRowPitch);
  const std::size_t n = core.config.accounts.size();
  const std::size_t visible = std::max(1, (list.bottom - list.top) / pitch);
  if (core.scroll + visible > n) core.scroll = static_cast<unsigned>(n > visible ? n - visible : 0);
  const std::vector<std::size_t> order = shown_order(core);
  const bool dragging = core.drag && core.drag->moving;
  for (std::size_t i = 0; i < visible && core.scroll + i < n; ++i) {
    const std::size_t k = order[core.scroll + i];
    if (k >= core.view.accounts.size()) break;  // a view older than the list: the next paint has it
    const Row row{k,      core.config.accounts[k], core.view.accounts[k], list.top + static_cast<int>(i) * pitch,
                  pitch - p.px(4), core.view.selected == k};
    if (collapsed) {
      paint_collapsed_row(p, core, row, W);
    } else {
      paint_expanded_row(p, core, row, W);
    }
    if (dragging && k == core.drag->from) {
      const int inset = p.px(collapsed ? 8 : 10);
      paint_dragged_row(p, {inset, row.top, W - inset, row.top + row.height});
    }
  }
  return core.scroll + visible < n;
}

// The toggle "«" or "»": a hover fill and the glyph one unit above centre.
void paint_toggle(Painter& p, AppCore& core, const Rect& r, const char* glyph) {
  const HitTarget target = HitTarget::button_of(Command::ToggleSidebar);
  if (core.hover == target) {
    p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(6), theme::kHover);
  }
  p.canvas.queue_text({r.left, r.top - p.px(1), r.right, r.bottom - p.px(1)}, glyph, Font::Large, theme::kMuted,
                      TextFormat::Centred);
  core.hit_regions.push_back({r, target});
}

// "Brivan 1.0 · 3 tài khoản đang chạy · 1,2 GB"; without the product's name
// when the memory total would not fit beside it.
std::string footer_text(Painter& p, const AppView& view, int width) {
  const std::string product = std::string(kProductName) + " " + kVersion;
  if (view.running == 0) return product + " · chưa có tài khoản nào chạy";
  std::string running = std::to_string(view.running) + " tài khoản đang chạy";
  if (!view.memory_total.empty()) running += " · " + view.memory_total;
  const std::string whole = product + " · " + running;
  return p.canvas.text_width(whole, Font::Small) <= width ? whole : running;
}

void paint_expanded(Painter& p, AppCore& core, int W, int H) {
  draw_logo(p, p.px(18), p.px(14));
  p.canvas.queue_text({p.px(18) + p.px(30) + p.px(10), p.px(14), W, p.px(14) + p.px(30)}, kProductName, Font::Title,
                      theme::kText, TextFormat::Left);
  const int toggle_top = p.px(14) + (p.px(30) - p.px(28)) / 2;
  paint_toggle(p, core, {W - p.px(12) - p.px(32), toggle_top, W - p.px(12), toggle_top + p.px(28)}, "«");

  const std::size_t n = core.config.accounts.size();
  std::string header = "Tài khoản (" + std::to_string(n) + ")";
  const auto marked = std::count_if(core.view.accounts.begin(), core.view.accounts.end(),
                                    [](const AccountView& v) { return v.mark; });
  if (marked) header += " · " + std::to_string(marked) + " có tin mới";
  p.canvas.queue_text({p.px(20), p.px(62), W - p.px(16), p.px(62) + p.px(22)}, header, Font::Small, theme::kMuted,
                      TextFormat::Left);

  const Rect list{0, p.px(62) + p.px(28), W, H - p.px(98) - p.px(8) - p.px(34) - p.px(10)};
  core.list_rect = list;
  const bool more_below = paint_rows(p, core, list, W, false);
  const std::size_t visible = std::max(1, (list.bottom - list.top) / p.px(56));
  if (visible < n) {
    const char* hint = core.scroll == 0 ? "▼ Cuộn để xem thêm" : more_below ? "▲ ▼ Cuộn để xem thêm" : "▲ Cuộn lên";
    p.canvas.queue_text({0, list.bottom - p.px(2), W, list.bottom + p.px(12)}, hint, Font::Small, theme::kHint,
                        TextFormat::Centred);
  }

  // Coffee: the cup and its label centred together.
  const int bx = p.px(14), bw = W - p.px(28);
  const int coffee_top = H - p.px(98) - p.px(8) - p.px(34), coffee_h = p.px(34);
  const HitTarget coffee = HitTarget::button_of(Command::Donate);
  p.canvas.fill_round_rect(bx, coffee_top, bw, coffee_h, p.px(10),
                           core.hover == coffee ? theme::kCoffeeHover : theme::kCoffee);
  p.canvas.outline_round_rect(bx, coffee_top, bw, coffee_h, p.px(10), theme::kCoffeeOutline, 1.0f);
  const std::string coffee_label = "Mời Brivan ly cà phê";
  const int label_w = p.canvas.text_width(coffee_label, Font::Button);
  const int cup_x = bx + (bw - p.px(16) - p.px(8) - label_w) / 2;
  draw_cup(p, cup_x, coffee_top + (coffee_h - p.px(16)) / 2, p.px(16));
  p.canvas.queue_text({cup_x + p.px(16) + p.px(8), coffee_top, bx + bw, coffee_top + coffee_h}, coffee_label,
                      Font::Button, theme::kCoffeeText, TextFormat::Left);
  core.hit_regions.push_back({{bx, coffee_top, bx + bw, coffee_top + coffee_h}, coffee});

  const int add_top = H - p.px(98), add_h = p.px(40);
  const HitTarget add = HitTarget::button_of(Command::AddAccount);
  p.canvas.fill_round_rect(bx, add_top, bw, add_h, p.px(10), core.hover == add ? theme::kHover : theme::kWhite);
  p.canvas.outline_round_rect(bx, add_top, bw, add_h, p.px(10), theme::kOutline, 1.0f);
  p.canvas.queue_text({bx, add_top, bx + bw, add_top + add_h}, "+   Thêm tài khoản", Font::Button, theme::kButtonText,
                      TextFormat::Centred);
  core.hit_regions.push_back({{bx, add_top, bx + bw, add_top + add_h}, add});

  p.canvas.queue_text({0, H - p.px(46), W, H - p.px(28)}, footer_text(p, core.view, W - p.px(16)), Font::Small, theme::kHint,
                      TextFormat::Centred);

  const std::string maker = std::string("Phát triển bởi ") + kMakerName;
  const HitTarget link = HitTarget::button_of(Command::HomePage);
  p.canvas.queue_text({0, H - p.px(27), W, H - p.px(8)}, maker, Font::Small,
                      core.hover == link ? theme::kAccentHover : theme::kAccent, TextFormat::Centred);
  const int t = p.canvas.text_width(maker, Font::Small);
  core.hit_regions.push_back({{(W - t) / 2, H - p.px(27), (W + t) / 2, H - p.px(8)}, link});
}

void paint_collapsed(Painter& p, AppCore& core, int W, int H) {
  draw_logo(p, (W - p.px(30)) / 2, p.px(14));
  const int tx = (W - p.px(36)) / 2;
  paint_toggle(p, core, {tx, p.px(52), tx + p.px(36), p.px(52) + p.px(26)}, "»");

  const Rect list{0, p.px(90), W, H - p.px(118)};
  core.list_rect = list;
  if (paint_rows(p, core, list, W, true)) {
    p.canvas.queue_text({0, list.bottom - p.px(4), W, list.bottom + p.px(12)}, "▼", Font::Small, theme::kHint,
                        TextFormat::Centred);
  }

  const int d = p.px(40), cx = (W - d) / 2;
  const int coffee_top = H - p.px(60) - p.px(40) - p.px(8);
  const HitTarget coffee = HitTarget::button_of(Command::Donate);
  p.canvas.fill_circle(cx, coffee_top, d, core.hover == coffee ? theme::kCoffeeHover : theme::kCoffee);
  p.canvas.outline_round_rect(cx, coffee_top, d, d, d / 2, theme::kCoffeeOutline, 1.0f);
  draw_cup(p, cx + p.px(1) + (d - p.px(18)) / 2, coffee_top + (d - p.px(18)) / 2, p.px(18));
  core.hit_regions.push_back({{cx, coffee_top, cx + d, coffee_top + d}, coffee});

  const int add_top = H - p.px(60);
  const HitTarget add = HitTarget::button_of(Command::AddAccount);
  p.canvas.fill_circle(cx, add_top, d, core.hover == add ? theme::kHover : theme::kWhite);
  p.canvas.outline_round_rect(cx, add_top, d, d, d / 2, theme::kOutline, 1.0f);
  p.canvas.queue_text({cx, add_top - p.px(2), cx + d, add_top + d - p.px(2)}, "+", Font::Large, theme::kButtonText,
                      TextFormat::Centred);
  core.hit_regions.push_back({{cx, add_top, cx + d, add_top + d}, add});
}

}  // namespace

int paint_unread_marker(Painter& p, const AccountView& view, int right, int top, int height) {
  if (view.badge) {
    const std::string text = badge_text(view.badge);
    const int bh = p.px(20), bw = std::max(p.canvas.text_width(text, Font::Badge) + p.px(12), p.px(20));
    const int bx = right - bw, by = top + (height - bh) / 2;
    draw_count_pill(p.canvas, {bx, by, bx + bw, by + bh}, text);
    return bx - p.px(6);
  }
  if (view.mark) {
    const int d = p.px(10), dx = right - p.px(14);
    p.canvas.fill_circle(dx, top + (height - d) / 2, d, theme::kRed);
    return dx - p.px(8);
  }
  return right;
}

int sidebar_width(const AppCore& core, unsigned dpi) { return px(core.config.sidebar_collapsed ? 72 : 248, dpi); }

void paint_sidebar(Painter& p, AppCore& core, int H) {
  const int W = sidebar_width(core, p.dpi);
  core.cut_names.clear();
  core.cut_statuses.clear();
  p.canvas.fill_rect({0, 0, W, H}, theme::kWhite);
  p.canvas.fill_rect({W - 1, 0, W, H}, theme::kSeparator);
  if (core.config.sidebar_collapsed) {
    paint_collapsed(p, core, W, H);
  } else {
    paint_expanded(p, core, W, H);
  }
}

}  // namespace brivan
