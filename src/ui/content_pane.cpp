/*
 * Paints the top bar and the content pane from rectangles that were worked out beforehand; nothing
 * is measured or stored here. Parts that the layout left out are empty optionals and are skipped.
 * Both painters draw backgrounds first and then what lies on them, and take hover and keyboard
 * focus from AppCore, so a change there shows at the next repaint.
 */
#include "ui/content_pane.h"

#include <algorithm>

#include "state/key_focus.h"
#include "state/window_layout.h"

namespace brivan {
namespace {

// Whether the button at this place shows the keyboard's ring.
bool ringed(const AppCore& core, KeyFocus::Place place, Command command) {
  // Place and command must both match, since the same command may have a button in the bar and
  // another in the pane.
  return core.keyboard_cues && current_focus(core) == KeyFocus{place, command};
}

}  // namespace

void paint_top_bar(Painter& p, const AppCore& core) {
  const TopBarLayout& bar = core.top_bar;
  const int B = p.px(56);
  p.canvas.fill_rect({bar.left, 0, bar.right, B}, theme::kWhite);
  // The separator is the bar's own last pixel row, so it goes over the white and adds no height.
  p.canvas.fill_rect({bar.left, B - 1, bar.right, B}, theme::kSeparator);
  for (const TopBarButton& b : bar.buttons) {
    draw_button(p, b.rect, b.label, false, core.hover == HitTarget::button_of(b.command));
    if (ringed(core, KeyFocus::Place::TopBar, b.command)) draw_focus_ring(p, b.rect);
  }
  const AccountView* selected = selected_view(core.view);
  // With no account selected the buttons are still drawn, but there is no name, pill or usage to
  // show.
  if (!selected) return;
  if (bar.name) {
    p.canvas.queue_text(*bar.name, selected->name, Font::AccountName, theme::kText, TextFormat::LeftEllipsis);
  }
  if (const auto& r = bar.pill) {
    // A radius of half the height makes the ends half circles: a pill 20 pixels high gets a radius
    // of 10.
    p.canvas.fill_round_rect(r->left, r->top, r->right - r->left, r->bottom - r->top, (r->bottom - r->top) / 2,
                             theme::kPill);
    p.canvas.queue_text(*r, kPrivateDataPill, Font::Small, theme::kPillText, TextFormat::Centred);
  }
  if (bar.usage) p.canvas.queue_text(*bar.usage, selected->usage, Font::Small, theme::kMuted, TextFormat::Left);
}

void paint_pane(Painter& p, const AppCore& core) {
  const PaneLayout& pane = core.pane;
  p.canvas.fill_rect({0, 0, pane.width, pane.height}, theme::kPaneBackground);
  // Without a place for the icon there is no notice, and the pane stays plain background.
  if (!pane.icon_top) return;
  const PaneScreen& screen = pane.screen;
  // Centred across the pane: 856 pixels wide with a 56-pixel icon gives (856 - 56) / 2 = 400.
  const int icon = p.px(56), icon_x = (pane.width - icon) / 2, y0 = *pane.icon_top;
  p.canvas.fill_round_rect(icon_x, y0, icon, icon, p.px(16), theme::kSelected);
  p.canvas.fill_round_rect(icon_x + p.px(20), y0 + p.px(14), p.px(24), p.px(17), p.px(8), theme::kBubble);
  // Overlaps the lower left of the bubble before it, so the order decides which one is in front.
  p.canvas.fill_round_rect(icon_x + p.px(12), y0 + p.px(23), p.px(26), p.px(19), p.px(9), theme::kAccent);
  p.canvas.queue_text(pane.title, screen.title, Font::Large, theme::kText, TextFormat::CentredEllipsis);
  if (!screen.body.empty()) {
    p.canvas.queue_text(pane.body, screen.body, Font::Body, theme::kMuted, TextFormat::Wrapped);
  }
  for (const PaneButtonLayout& b : pane.buttons) {
    // The pane has its own hover, apart from the one the top bar uses.
    draw_button(p, b.rect, b.label, b.primary, core.pane_hover == HitTarget::button_of(b.command));
    if (ringed(core, KeyFocus::Place::Pane, b.command)) draw_focus_ring(p, b.rect);
  }
}

}  // namespace brivan
