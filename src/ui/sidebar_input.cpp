#include "ui/sidebar_input.h"

#include "draw/px.h"

namespace brivan {
namespace {

std::optional<std::string> tooltip_text(const AppCore& core, const HitTarget& t) {
  const bool collapsed = core.config.sidebar_collapsed;
  if (t.is_button(Command::ToggleSidebar)) return sidebar_toggle_name(collapsed);
  const bool row = t.kind == HitTarget::Kind::AccountRow && t.row < core.view.accounts.size();
  if (!collapsed) {
    // Only what the row could not show whole.
    if (!row) return std::nullopt;
    const AccountView& v = core.view.accounts[t.row];
    for (const SidebarRowLayout& r : core.sidebar.rows) {
      if (r.index != t.row) continue;
      // A status cut short shows with the name: a snooze's end is at its tail.
      if (r.status_cut) return v.name + " — " + v.label;
      if (r.name_cut) return v.name;
    }
    return std::nullopt;
  }
  if (t.is_button(Command::AddAccount)) return kAddAccountLabel;
  if (t.is_button(Command::Donate)) return kDonateLabel;
  if (row) return core.view.accounts[t.row].tooltip;
  return std::nullopt;
}

}  // namespace

HoverChange on_mouse_move(AppCore& core, int x, int y, unsigned dpi) {
  const HitTarget t = hit_test(core.hit_regions, x, y);
  if (t == core.hover) return {};
  core.hover = t;
  HoverChange change{true, std::nullopt};
  const auto text = tooltip_text(core, t);
  const auto rect = region_of(core.hit_regions, t);
  if (!text || !rect) return change;
  const bool collapsed = core.config.sidebar_collapsed;
  if (!collapsed && t.is_button(Command::ToggleSidebar)) {
    change.tooltip = Tooltip{*text, rect->right + px(6, dpi), rect->top};
  } else {
    change.tooltip =
        Tooltip{*text, px(collapsed ? 72 : 248, dpi) + px(6, dpi), (rect->top + rect->bottom) / 2 - px(12, dpi)};
  }
  return change;
}

bool on_wheel(AppCore& core, int delta, int x, int y) {
  if (!core.sidebar.list.contains(x, y)) return false;
  // One row per message, however large the delta; the layout clamps the end.
  if (delta <= 0) {
    ++core.scroll;
  } else if (core.scroll > 0) {
    --core.scroll;
  }
  return true;
}

}  // namespace brivan
