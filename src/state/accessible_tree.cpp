#include "state/accessible_tree.h"

#include "draw/px.h"
#include "state/key_focus.h"
#include "state/main_layout.h"
#include "state/window_layout.h"

namespace brivan {
namespace {

// The texts' numbers; a button's is its command's, past its surface's first
// (the top bar and the pane may both show "Mở Zalo").
enum : long { kTopBarName = 2, kPill, kUsage, kPaneTitle, kPaneBody, kFooter, kBarButtons = 100, kPaneButtons = 200 };

AccessibleNode node(long id, AccessibleRole role, std::string name, const Rect& rect, HitTarget action = {}) {
  AccessibleNode n;
  n.id = id;
  n.role = role;
  n.name = std::move(name);
  n.rect = rect;
  n.action = std::move(action);
  return n;
}

AccessibleNode button(Command command, std::string name, const Rect& rect, const HitTarget& action,
                      long first = kBarButtons) {
  return node(first + static_cast<long>(command), AccessibleRole::Button, std::move(name), rect, action);
}

AccessibleNode text(long id, std::string name, const Rect& rect) {
  return node(id, AccessibleRole::Text, std::move(name), rect);
}

Rect moved(Rect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Every account's row: the laid-out card of a visible one, and where the card of
// one scrolled away would be.
void add_rows(AccessibleTree& tree, AppCore& core, bool keyboard_here) {
  const SidebarLayout& s = core.sidebar;
  const int pitch = px(kSidebarRowPitch, core.dpi);
  const std::size_t n = std::min(core.config.accounts.size(), core.view.accounts.size());
  for (std::size_t k = 0; k < n; ++k) {
    const AccountView& v = core.view.accounts[k];
    const int top = s.list.top + (static_cast<int>(k) - static_cast<int>(core.scroll)) * pitch;
    AccessibleNode row = node(core.accessible_ids.of(v.id), AccessibleRole::ListItem, v.name,
                              row_card(s, top, core.dpi), HitTarget::button_of(Command::Select, v.id));
    row.value = accessible_row_value(v);
    row.offscreen = true;
    for (const SidebarRowLayout& shown : s.rows) {
      if (shown.index != k) continue;
      row.rect = shown.card;
      row.offscreen = false;
    }
    row.selected = core.view.selected == k;
    row.focused = row.selected && keyboard_here && current_focus(core).place == KeyFocus::Place::Sidebar;
    tree.rows.push_back(std::move(row));
  }
}

void add_sidebar_others(AccessibleTree& tree, const AppCore& core) {
  const SidebarLayout& s = core.sidebar;
  // The toggle shows only "«" or "»": it is named by its tooltip.
  tree.others.push_back(button(Command::ToggleSidebar, sidebar_toggle_name(s.collapsed), s.toggle,
                               HitTarget::button_of(Command::ToggleSidebar)));
  tree.others.push_back(button(Command::Donate, kDonateLabel, s.coffee, HitTarget::button_of(Command::Donate)));
  tree.others.push_back(
      button(Command::AddAccount, kAddAccountLabel, s.add, HitTarget::button_of(Command::AddAccount)));
  if (s.collapsed) return;
  tree.others.push_back(text(kFooter, s.footer, s.footer_rect));
  tree.others.push_back(button(Command::HomePage, maker_credit(), s.maker, HitTarget::button_of(Command::HomePage)));
}

// The button that has the keyboard, while the window has it.
void mark_focus(AccessibleNode& node, const AppCore& core, bool keyboard_here, KeyFocus::Place place, Command command) {
  node.focused = keyboard_here && current_focus(core) == KeyFocus{place, command};
}

void add_top_bar(AccessibleTree& tree, const AppCore& core, bool keyboard_here) {
  const TopBarLayout& bar = core.top_bar;
  if (const AccountView* selected = selected_view(core.view)) {
    if (bar.name) tree.others.push_back(text(kTopBarName, selected->name, *bar.name));
    if (bar.pill) tree.others.push_back(text(kPill, kPrivateDataPill, *bar.pill));
    if (bar.usage) tree.others.push_back(text(kUsage, selected->usage, *bar.usage));
  }
  // Laid out from the right; read from the left.
  for (auto b = bar.buttons.rbegin(); b != bar.buttons.rend(); ++b) {
    tree.others.push_back(button(b->command, b->label, b->rect, button_for(core, b->command)));
    mark_focus(tree.others.back(), core, keyboard_here, KeyFocus::Place::TopBar, b->command);
  }
}

void add_pane(AccessibleTree& tree, const AppCore& core, bool keyboard_here) {
  const PaneLayout& pane = core.pane;
  if (!pane.icon_top) return;
  const WindowRect at = pane_rect(core.top_bar.right, core.sidebar.height, core.dpi, core.sidebar.collapsed);
  tree.others.push_back(text(kPaneTitle, pane.screen.title, moved(pane.title, at.x, at.y)));
  if (!pane.screen.body.empty()) tree.others.push_back(text(kPaneBody, pane.screen.body, moved(pane.body, at.x, at.y)));
  for (const PaneButtonLayout& b : pane.buttons) {
    tree.others.push_back(
        button(b.command, b.label, moved(b.rect, at.x, at.y), button_for(core, b.command), kPaneButtons));
    mark_focus(tree.others.back(), core, keyboard_here, KeyFocus::Place::Pane, b.command);
  }
}

}  // namespace

const AccessibleNode* AccessibleTree::find(long id) const {
  if (id == list.id) return &list;
  for (const auto* nodes : {&rows, &others}) {
    for (const AccessibleNode& n : *nodes) {
      if (n.id == id) return &n;
    }
  }
  return nullptr;
}

std::string accessible_row_value(const AccountView& view) {
  if (view.badge) return view.label + " · " + std::to_string(view.badge) + " tin mới";
  if (view.mark) return view.label + " · có tin mới";
  return view.label;
}

AccessibleTree accessible_tree(AppCore& core, bool keyboard_here) {
  AccessibleTree tree;
  tree.list = node(kAccessibleListId, AccessibleRole::List, "Tài khoản", core.sidebar.list);
  add_rows(tree, core, keyboard_here);
  add_sidebar_others(tree, core);
  add_top_bar(tree, core, keyboard_here);
  add_pane(tree, core, keyboard_here);
  return tree;
}

std::vector<AccessibleChange> accessible_changes(const AppView& before, const AppView& after, AccessibleIds& ids) {
  using Kind = AccessibleChange::Kind;
  std::vector<AccessibleChange> changes;
  const auto selected_id = [](const AppView& view) {
    const AccountView* v = selected_view(view);
    return v ? v->id : std::string();
  };
  if (const std::string now = selected_id(after); !now.empty() && now != selected_id(before)) {
    changes.push_back({Kind::Selection, ids.of(now)});
  }
  for (const AccountView& was : before.accounts) {
    for (const AccountView& is : after.accounts) {
      if (is.id != was.id) continue;
      if (is.name != was.name) changes.push_back({Kind::Name, ids.of(is.id)});
      if (accessible_row_value(is) != accessible_row_value(was)) changes.push_back({Kind::Value, ids.of(is.id)});
    }
  }
  return changes;
}

}  // namespace brivan
