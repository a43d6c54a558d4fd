#include "state/window_layout.h"

#include <algorithm>

#include "draw/draw_kit.h"
#include "program/product.h"
#include "state/app_core.h"
#include "state/command_table.h"
#include "state/notifications.h"
#include "state/sidebar_drag.h"
#include "store/accounts.h"

namespace brivan {
namespace {

// The rows in the order they are shown: while a row is dragged, in the order a
// release would leave them, so the row follows the pointer from slot to slot.
std::vector<std::size_t> shown_order(const AppCore& core) {
  std::vector<std::size_t> order(core.config.accounts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (core.drag && core.drag->dragging) move_account(order, core.drag->from, drag_target_index(core));
  return order;
}

// Keeps the scroll offset within the list and lays out the visible rows.
void lay_out_rows(Painter& p, AppCore& core, SidebarLayout& s) {
  const int pitch = p.px(kSidebarRowPitch);
  // The accounts and their views are separate lists that may differ in length, so only as many
  // rows as both hold are laid out.
  const std::size_t n = std::min(core.config.accounts.size(), core.view.accounts.size());
  // At least one row counts as visible, even when the window is too low to leave the list any
  // height.
  const std::size_t visible = std::max(1, (s.list.bottom - s.list.top) / pitch);
  // With 10 accounts, 4 visible and a scroll of 8, the scroll becomes 6, so the last page stays
  // full; a list that fits whole goes back to 0.
  if (core.scroll + visible > n) core.scroll = static_cast<unsigned>(n > visible ? n - visible : 0);
  const std::vector<std::size_t> order = shown_order(core);
  for (std::size_t i = 0; i < visible && core.scroll + i < n; ++i) {
    SidebarRowLayout row;
    row.index = order[core.scroll + i];
    row.top = s.list.top + static_cast<int>(i) * pitch;
    row.card = row_card(s, row.top, p.dpi);
    // During a drag the order can bring up an index past the views, which has no texts to measure.
    if (!s.collapsed && row.index < n) {
      const AccountView& view = core.view.accounts[row.index];
      row.text_left = p.px(10) + p.px(10) + p.px(36) + p.px(12);
      // At 96 DPI a row 248 wide has its texts from 68 to 228; a new-message dot takes 22 of that
      // and leaves 138 for the name.
      row.text_right = s.width - p.px(10) - p.px(10) - unread_marker_width(p, view);
      const int room = row.text_right - row.text_left;
      row.name_cut = p.canvas.text_width(view.name, Font::AccountName) > room;
      row.status_cut = p.canvas.text_width(view.label, Font::Small) > room;
    }
    s.rows.push_back(row);
  }
  s.more_below = core.scroll + visible < n;
}

// "Brivan 1.0 · 3 tài khoản đang chạy · 1,2 GB · 14,0 GB dữ liệu" or "Brivan
// 1.0 · chưa có tài khoản nào chạy"; where the whole line would not fit, first
// without the product's name and version, then without the folders' size.
// While the drive is low on space, the warning takes the line; while a deleted
// account's folder goes, that does.
std::string footer_text(Painter& p, const AppView& view, int width) {
  if (!view.space_warning.empty()) return view.space_warning;
  if (!view.deleting.empty()) return view.deleting;
  std::string running = "chưa có tài khoản nào chạy";
  if (view.running > 0) {
    running = std::to_string(view.running) + " tài khoản đang chạy";
    if (!view.memory_total.empty()) running += " · " + view.memory_total;
  }
  const std::string with_disk = view.disk_total.empty() ? running : running + " · " + view.disk_total;
  std::vector<std::string> lines = {std::string(kProductName) + " " + kVersion + " · " + with_disk, with_disk};
  // What resting gives back comes before the folders' size, and takes the line
  // alone when the two do not fit together.
  if (!view.resting.empty()) {
    lines = {with_disk + " · " + view.resting, running + " · " + view.resting, view.resting};
  }
  for (const std::string& line : lines) {
    if (p.canvas.text_width(line, Font::Small) <= width) return line;
  }
  return running;
}

void lay_out_expanded(Painter& p, AppCore& core, SidebarLayout& s) {
  const int W = s.width, H = s.height;
  const int toggle_top = p.px(14) + (p.px(30) - p.px(28)) / 2;
  s.toggle = {W - p.px(12) - p.px(32), toggle_top, W - p.px(12), toggle_top + p.px(28)};
  // The bottom is counted up from the window's foot: 98 to the add button's top, 8 of gap, 34 for
  // the coffee button and 10 of gap. At 96 DPI a height of 600 gives a list from 90 to 450, which
  // is 6 rows. The two buttons below repeat these offsets, so they must change together.
  s.list = {0, p.px(62) + p.px(28), W, H - p.px(98) - p.px(8) - p.px(34) - p.px(10)};
  lay_out_rows(p, core, s);
  const int bx = p.px(14), bw = W - p.px(28);
  const int coffee_top = H - p.px(98) - p.px(8) - p.px(34);
  s.coffee = {bx, coffee_top, bx + bw, coffee_top + p.px(34)};
  s.add = {bx, H - p.px(98), bx + bw, H - p.px(98) + p.px(40)};
  s.footer = footer_text(p, core.view, W - p.px(16));
  s.footer_warning = !core.view.space_warning.empty();
  s.footer_rect = {0, H - p.px(46), W, H - p.px(28)};
  const int t = p.canvas.text_width(maker_credit(), Font::Small);
  // As wide as the text itself, so only the words can be clicked, not the whole line.
  s.maker = {(W - t) / 2, H - p.px(27), (W + t) / 2, H - p.px(8)};
}

void lay_out_collapsed(Painter& p, AppCore& core, SidebarLayout& s) {
  const int W = s.width, H = s.height;
  const int tx = (W - p.px(36)) / 2;
  s.toggle = {tx, p.px(52), tx + p.px(36), p.px(52) + p.px(26)};
  // The list ends 10 above the coffee button, whose top is at H - 108 in 96 DPI units. The footer
  // and the maker's link get no place in this form and keep their empty rectangles.
  s.list = {0, p.px(90), W, H - p.px(118)};
  lay_out_rows(p, core, s);
  const int d = p.px(40), cx = (W - d) / 2;
  const int coffee_top = H - p.px(60) - p.px(40) - p.px(8);
  s.coffee = {cx, coffee_top, cx + d, coffee_top + d};
  s.add = {cx, H - p.px(60), cx + d, H - p.px(60) + d};
}

}  // namespace

std::string sidebar_toggle_name(bool collapsed) {
  return collapsed ? "Mở rộng thanh tài khoản" : "Thu gọn thanh tài khoản";
}

HitTarget button_for(const AppCore& core, Command command) {
  const AccountView* selected = selected_view(core.view);
  // The id stays empty for a command that is not an account's, and also when no account is
  // selected.
  return HitTarget::button_of(command, is_account_command(command) && selected ? selected->id : std::string());
}

const char kPrivateDataPill[] = "Dữ liệu riêng";
const char kDonateLabel[] = "Mời Brivan ly cà phê";
const char kAddAccountLabel[] = "Thêm tài khoản";

std::string maker_credit() { return std::string("Phát triển bởi ") + kMakerName; }

Rect row_card(const SidebarLayout& s, int top, unsigned dpi) {
  const int inset = px(s.collapsed ? 8 : 10, dpi);
  return {inset, top, s.width - inset, top + px(kSidebarRowPitch, dpi) - px(kSidebarRowGap, dpi)};
}

int sidebar_width(const AppCore& core, unsigned dpi) { return px(core.config.sidebar_collapsed ? 72 : 248, dpi); }

int unread_marker_width(Painter& p, const AccountView& view) {
  // A badge takes precedence over the dot, so the two widths are never added. At 96 DPI even a
  // narrow badge takes 26: its least width of 20 and the gap of 6.
  if (view.badge)
    return std::max(p.canvas.text_width(badge_text(view.badge), Font::Badge) + p.px(12), p.px(20)) + p.px(6);
  if (view.mark) return p.px(14) + p.px(8);
  return 0;
}

SidebarLayout lay_out_sidebar(Painter& p, AppCore& core, int height) {
  SidebarLayout s;
  s.width = sidebar_width(core, p.dpi);
  s.height = height;
  // The width, height and form must be set before the calls below, which read them from `s`.
  s.collapsed = core.config.sidebar_collapsed;
  if (s.collapsed) {
    lay_out_collapsed(p, core, s);
  } else {
    lay_out_expanded(p, core, s);
  }
  return s;
}

TopBarLayout lay_out_top_bar(Painter& p, const AppCore& core, int S, int R) {
  TopBarLayout bar;
  bar.left = S;
  bar.right = R;
  const int B = p.px(56);
  // Buttons from the right: "Cài đặt", then the selected account's commands.
  std::vector<std::pair<const char*, Command>> buttons = {{"Cài đặt", Command::Settings}};
  const AccountView* selected = selected_view(core.view);
  if (selected && is_started(selected->kind)) {
    buttons.insert(
        buttons.end(),
        {{"Tắt", Command::Stop}, {"Khởi động lại", Command::Restart}, {"Gắn lại cửa sổ", Command::Reattach}});
  } else if (selected) {
    buttons.push_back({"Mở Zalo", Command::Open});
  }
  const int top = (B - p.px(34)) / 2;
  // Starts one gap too far right, because the loop takes a gap off before each button, the first
  // included. After the loop `left` is the left edge of the leftmost button, which limits the
  // name, the pill and the usage.
  int left = R - p.px(16) + p.px(8);
  for (const auto& [label, command] : buttons) {
    left -= p.px(8) + button_width(p, label);
    bar.buttons.push_back({label, command, button_rect(p, left, top, label)});
  }
  if (!selected) return bar;

  // The name keeps px(150) free before the buttons, but is never narrower than px(40).
  const int x = S + p.px(20);
  // At 96 DPI, with x at 268 and the buttons starting at 400, the room is 400 - 268 - 150 = -18,
  // so the name still gets 40.
  const int name_w =
      std::max(std::min(left - x - p.px(150), p.canvas.text_width(selected->name, Font::AccountName)), p.px(40));
  bar.name = Rect{x, 0, x + name_w, B};

  const int pw = p.canvas.text_width(kPrivateDataPill, Font::Small) + p.px(18), ph = p.px(22);
  int after = x + name_w + p.px(10);
  const int py = (B - ph) / 2;
  // When the pill does not fit, `after` stays where it is and the usage may take its place.
  if (after + pw < left - p.px(8)) {
    bar.pill = Rect{after, py, after + pw, py + ph};
    after += pw + p.px(10);
  }

  // What the account's Zalo costs, when it fits whole before the buttons.
  const int mw = p.canvas.text_width(selected->usage, Font::Small);
  if (!selected->usage.empty() && after + mw < left - p.px(8)) bar.usage = Rect{after, 0, after + mw, B};
  return bar;
}

void lay_out_pane(Painter& p, AppCore& core, int Wc, int Hc) {
  PaneLayout pane;
  pane.width = Wc;
  pane.height = Hc;
  pane.screen = core.view.pane;
  // Cleared before the title is looked at, so a pane without a notice keeps no clickable areas
  // from the last one.
  core.pane_hit_regions.clear();
  const PaneScreen& screen = pane.screen;
  if (!screen.title.empty()) {
    const int w = std::min(Wc - p.px(40), p.px(480)), x = (Wc - w) / 2;
    const int y0 = Hc / 2 - p.px(110);
    pane.icon_top = y0;
    const int t = y0 + p.px(56) + p.px(18);
    pane.title = {x, t, x + w, t + p.px(30)};
    // Holds when there is no body; otherwise the buttons go below the wrapped text. At 96 DPI in a
    // pane 600 high, the title starts at 264 and a body 40 high at 302, which puts the buttons at
    // 364.
    int buttons_top = t + p.px(38);
    if (!screen.body.empty()) {
      const int b = t + p.px(38);
      const int h = p.canvas.wrapped_text_height(screen.body, Font::Body, w);
      pane.body = {x, b, x + w, b + h};
      buttons_top = b + h + p.px(22);
    }
    int total = 0;
    for (const PaneButton& b : screen.buttons) total += button_width(p, b.label);
    // The check for an empty list matters: size() is unsigned, and taking 1 from 0 would wrap
    // round.
    if (!screen.buttons.empty()) total += p.px(10) * static_cast<int>(screen.buttons.size() - 1);
    int left = (Wc - total) / 2;
    for (const PaneButton& b : screen.buttons) {
      const Rect r = button_rect(p, left, buttons_top, b.label);
      pane.buttons.push_back({b.label, b.id, b.primary, r});
      core.pane_hit_regions.push_back({r, button_for(core, b.id)});
      left = r.right + p.px(10);
    }
  }
  core.pane = std::move(pane);
}

void lay_out_main_window(Painter& p, AppCore& core, int width, int height) {
  core.sidebar = lay_out_sidebar(p, core, height);
  core.top_bar = lay_out_top_bar(p, core, core.sidebar.width, width);
  const SidebarLayout& s = core.sidebar;
  std::vector<HitRegion>& regions = core.hit_regions;
  regions.clear();
  regions.push_back({s.toggle, HitTarget::button_of(Command::ToggleSidebar)});
  // The area carries the account's index, not the slot on screen, so a click finds the right
  // account in a scrolled or rearranged list.
  for (const SidebarRowLayout& row : s.rows) regions.push_back({row.card, HitTarget::row_of(row.index)});
  regions.push_back({s.coffee, HitTarget::button_of(Command::Donate)});
  regions.push_back({s.add, HitTarget::button_of(Command::AddAccount)});
  if (!s.collapsed) regions.push_back({s.maker, HitTarget::button_of(Command::HomePage)});
  for (const TopBarButton& b : core.top_bar.buttons) regions.push_back({b.rect, button_for(core, b.command)});
}

}  // namespace brivan
