#pragma once
// The quick switcher (Ctrl+K): a search field over the accounts, matched without
// regard to letter case or Vietnamese marks, word beginnings first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw_kit.h"
#include "state/accessible_tree.h"
#include "state/app_core.h"
#include "ui/shortcuts.h"

namespace brivan {

// What a name is compared by: lower case, without marks, "đ" as "d", runs of
// white space as one space, none at either end.
std::string search_key(std::string_view text);

// The indexes of the accounts whose names match the query: first those where it
// starts a word, then those where it appears anywhere else, each group in sidebar
// order. An empty query matches every account.
std::vector<std::size_t> switcher_matches(const std::vector<Account>& accounts, std::string_view query);

inline constexpr std::size_t kSwitcherVisibleRows = 8;

struct SwitcherState {
  std::string query;
  std::vector<std::size_t> matches;  // account indexes
  std::size_t selected = 0;          // into matches
  std::size_t scroll = 0;            // the first match shown
};

// A fresh switcher over all accounts, on the selected one when it can.
SwitcherState open_switcher(const AppCore& core);
// The query changed: new matches, the first of them selected.
void set_switcher_query(SwitcherState& s, const std::vector<Account>& accounts, std::string query);
// Moves the selection by `delta` rows, within the matches, and keeps it in view.
void move_switcher_selection(SwitcherState& s, int delta);

// Choosing a match (Enter on the selected one, or a click on its row) opens its
// account: selected, and started when it is stopped.
std::optional<KeyCommand> switcher_command(const AppCore& core, const SwitcherState& s, std::size_t match);

// The popup's size in pixels for as many rows as it shows.
int switcher_width(unsigned dpi);
int switcher_height(const SwitcherState& s, unsigned dpi);
// Paints the search field and the visible rows, and registers each row's region
// (HitTarget::row_of the account index).
void paint_switcher(Painter& p, AppCore& core, const SwitcherState& s, std::vector<HitRegion>& regions);

// What a screen reader is told of the switcher: its query as editable text named
// "Tìm tài khoản", and its matches as a list of the accounts' rows in the
// sidebar's form, the selected one focused (the query while nothing matches). A
// row's default action chooses it.
inline constexpr long kSwitcherQueryId = 2;
AccessibleTree switcher_accessible_tree(AppCore& core, const SwitcherState& s, unsigned dpi);

}  // namespace brivan
