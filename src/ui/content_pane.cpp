#include "ui/content_pane.h"

#include <algorithm>

namespace brivan {

void paint_top_bar(Painter& p, AppCore& core, int S, int R) {
  const int B = p.px(56);
  p.canvas.fill_rect({S, 0, R, B}, theme::kWhite);
  p.canvas.fill_rect({S, B - 1, R, B}, theme::kSeparator);

  // Buttons from the right: "Cài đặt", then the selected account's commands.
  std::vector<PaneButton> buttons = {{"Cài đặt", Command::Settings, false}};
  const AccountView* selected = selected_view(core.view);
  if (selected && is_started(selected->kind)) {
    buttons.push_back({"Tắt", Command::Stop, false});
    buttons.push_back({"Khởi động lại", Command::Restart, false});
    buttons.push_back({"Gắn lại cửa sổ", Command::Reattach, false});
  } else if (selected) {
    buttons.push_back({"Mở Zalo", Command::Open, false});
  }
  const int top = (B - p.px(34)) / 2;
  int left = R - p.px(16) + p.px(8);
  for (const PaneButton& b : buttons) {
    left -= p.px(8) + button_width(p, b.label);
    draw_button(p, left, top, b.label, b.id, false, core.hover == HitTarget::button_of(b.id), core.hit_regions);
  }
  if (!selected) return;

  // The name keeps px(150) free before the buttons, but is never narrower than px(40).
  const std::string& name = selected->name;
  const int x = S + p.px(20);
  const int name_w = std::max(std::min(left - x - p.px(150), p.canvas.text_width(name, Font::AccountName)), p.px(40));
  p.canvas.queue_text({x, 0, x + name_w, B}, name, Font::AccountName, theme::kText, TextFormat::LeftEllipsis);

  const std::string pill = "Dữ liệu riêng";
  const int pw = p.canvas.text_width(pill, Font::Small) + p.px(18), ph = p.px(22);
  int after = x + name_w + p.px(10);
  const int py = (B - ph) / 2;
  if (after + pw < left - p.px(8)) {
    p.canvas.fill_round_rect(after, py, pw, ph, ph / 2, theme::kPill);
    p.canvas.queue_text({after, py, after + pw, py + ph}, pill, Font::Small, theme::kPillText, TextFormat::Centred);
    after += pw + p.px(10);
  }

  // What the account's Zalo costs, when it fits whole before the buttons.
  const std::string& meter = selected->meter;
  const int mw = p.canvas.text_width(meter, Font::Small);
  if (!meter.empty() && after + mw < left - p.px(8)) {
    p.canvas.queue_text({after, 0, after + mw, B}, meter, Font::Small, theme::kMuted, TextFormat::Left);
  }
}

void paint_pane(Painter& p, AppCore& core, int Wc, int Hc) {
  core.pane_hit_regions.clear();
  p.canvas.fill_rect({0, 0, Wc, Hc}, theme::kPaneBackground);
  const PaneScreen& screen = core.view.pane;
  if (screen.title.empty()) return;

  const int w = std::min(Wc - p.px(40), p.px(480)), x = (Wc - w) / 2;
  const int icon = p.px(56), icon_x = (Wc - icon) / 2, y0 = Hc / 2 - p.px(110);
  p.canvas.fill_round_rect(icon_x, y0, icon, icon, p.px(16), theme::kSelected);
  p.canvas.fill_round_rect(icon_x + p.px(20), y0 + p.px(14), p.px(24), p.px(17), p.px(8), theme::kBubble);
  p.canvas.fill_round_rect(icon_x + p.px(12), y0 + p.px(23), p.px(26), p.px(19), p.px(9), theme::kAccent);

  const int t = y0 + icon + p.px(18);
  p.canvas.queue_text({x, t, x + w, t + p.px(30)}, screen.title, Font::Large, theme::kText,
                      TextFormat::CentredEllipsis);
  int buttons_top = t + p.px(38);
  if (!screen.body.empty()) {
    const int b = t + p.px(38);
    const int h = p.canvas.wrapped_text_height(screen.body, Font::Body, w);
    p.canvas.queue_text({x, b, x + w, b + h}, screen.body, Font::Body, theme::kMuted, TextFormat::Wrapped);
    buttons_top = b + h + p.px(22);
  }

  int total = 0;
  for (const PaneButton& b : screen.buttons) total += button_width(p, b.label);
  if (!screen.buttons.empty()) total += p.px(10) * static_cast<int>(screen.buttons.size() - 1);
  int left = (Wc - total) / 2;
  for (const PaneButton& b : screen.buttons) {
    left += draw_button(p, left, buttons_top, b.label, b.id, b.primary, core.pane_hover == HitTarget::button_of(b.id),
                        core.pane_hit_regions) +
            p.px(10);
  }
}

}  // namespace brivan
