/*
 * Filters the accounts by a typed query, tracks which match is selected and which are in view, and
 * turns that into a command, a painting and a screen reader's tree. A new query goes through
 * set_switcher_query, which rebuilds the matches and returns to the first; movement goes through
 * move_switcher_selection, which keeps the scroll in step. Matches are stored as account indexes,
 * so later uses test them against the lists again. Painting and the accessible tree take their
 * rectangles from the same helpers, so both describe one layout.
 */
#include "ui/quick_switcher.h"

#include <algorithm>

#include "base/normalize.h"
#include "base/unicode.h"
#include "base/utf.h"
#include "store/accounts.h"
#include "ui/sidebar.h"

namespace brivan {
namespace {

constexpr int kWidth = 380, kFieldHeight = 48, kRowHeight = 48, kPadding = 6;

// The search field, and the place of the match shown in `slot` (0 for the first
// in view; a match scrolled away has a slot outside them).
Rect field_rect(unsigned dpi) {
  // Before scaling, the field runs from 6 to 46 and the first row starts at 54: the 8 taken off
  // the height is the gap between them.
  const int pad = px(kPadding, dpi);
  return {pad, pad, switcher_width(dpi) - pad, pad + px(kFieldHeight, dpi) - px(8, dpi)};
}

// A negative slot gives a rectangle above the first row, which the accessible tree needs for
// matches scrolled off the top.
Rect match_rect(int slot, unsigned dpi) {
  const int pad = px(kPadding, dpi), top = pad + px(kFieldHeight, dpi) + slot * px(kRowHeight, dpi);
  return {pad, top, switcher_width(dpi) - pad, top + px(kRowHeight, dpi)};
}

void paint_row(Painter& p, const Account& account, const AccountView& view, const Rect& r, bool selected) {
  if (selected) p.canvas.fill_round_rect(r.left, r.top, r.right - r.left, r.bottom - r.top, p.px(8), theme::kSelected);
  const int size = p.px(32), ax = r.left + p.px(10), ay = r.top + (r.bottom - r.top - size) / 2;
  draw_avatar(p, account, view.initials, ax, ay, size, view.dimmed);
  // The marker comes before the text because its result is the right edge of both lines, so a long
  // name or label stops short of it.
  const int right = paint_unread_marker(p, view, r.right - p.px(10), r.top, r.bottom - r.top);
  const int left = ax + size + p.px(10), middle = (r.top + r.bottom) / 2;
  p.canvas.queue_text({left, middle - p.px(18), right, middle}, shown_name(account.name), Font::AccountName,
                      selected ? theme::kSelectedName : theme::kText, TextFormat::LeftEllipsis);
  p.canvas.queue_text({left, middle, right, middle + p.px(17)}, view.label, Font::Small,
                      status_colour(p, view, selected), TextFormat::LeftEllipsis);
}

}  // namespace

std::string search_key(std::string_view text) {
  // Lower case comes first, so only the small "đ" needs a case below; its stroke is not a
  // combining mark, hence the replacement by hand. "  Đặng   Văn " becomes "dang van".
  const std::u32string bare = without_marks(utf8_to_utf32(unicode_lower(text)));
  std::u32string key;
  for (char32_t cp : bare) {
    if (is_unicode_space(cp)) {
      // A space is kept only after a character that is not one, which drops leading spaces and
      // shortens runs; at most one is left at the end.
      if (!key.empty() && key.back() != U' ') key.push_back(U' ');
      continue;
    }
    key.push_back(cp == U'đ' ? U'd' : cp);
  }
  if (!key.empty() && key.back() == U' ') key.pop_back();
  return utf32_to_utf8(key);
}

std::vector<std::size_t> switcher_matches(const std::vector<Account>& accounts, std::string_view query) {
  const std::string q = search_key(query);
  std::vector<std::size_t> word_starts, elsewhere;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const std::string name = search_key(shown_name(accounts[i].name));
    bool at_word_start = false, anywhere = false;
    // The search goes on past the first hit, since a later one may start a word: "an" is in "lan
    // anh" at 1, then at 4 after the space, so that account joins the first group.
    for (std::size_t at = name.find(q); at != std::string::npos; at = name.find(q, at + 1)) {
      anywhere = true;
      if (at == 0 || name[at - 1] == ' ') at_word_start = true;
    }
    if (at_word_start) {
      word_starts.push_back(i);
    } else if (anywhere) {
      elsewhere.push_back(i);
    }
  }
  word_starts.insert(word_starts.end(), elsewhere.begin(), elsewhere.end());
  return word_starts;
}

SwitcherState open_switcher(const AppCore& core) {
  SwitcherState s;
  set_switcher_query(s, core.config.accounts, "");
  // The fresh list holds the accounts in their own order, so an account's index is also its
  // distance from the first match.
  if (const auto id = selected_account_id(core)) {
    move_switcher_selection(s, static_cast<int>(*account_index(core.config.accounts, *id)));
  }
  return s;
}

void set_switcher_query(SwitcherState& s, const std::vector<Account>& accounts, std::string query) {
  s.query = std::move(query);
  s.matches = switcher_matches(accounts, s.query);
  s.selected = 0;
  s.scroll = 0;
}

void move_switcher_selection(SwitcherState& s, int delta) {
  if (s.matches.empty()) return;
  const auto last = static_cast<long long>(s.matches.size()) - 1;
  // Signed arithmetic keeps a step up from 0 from wrapping to a huge index. With 12 matches and 5
  // selected, a delta of 8 stops at 11, and the scroll becomes 11 - 8 + 1 = 4, showing 4 to 11.
  s.selected = static_cast<std::size_t>(std::clamp(static_cast<long long>(s.selected) + delta, 0LL, last));
  if (s.selected < s.scroll) s.scroll = s.selected;
  if (s.selected >= s.scroll + kSwitcherVisibleRows) s.scroll = s.selected - kSwitcherVisibleRows + 1;
}

std::optional<KeyCommand> switcher_command(const AppCore& core, const SwitcherState& s, std::size_t match) {
  // The matches may be older than the account list, so the stored index is tested as well as the
  // position.
  if (match >= s.matches.size() || s.matches[match] >= core.config.accounts.size()) return std::nullopt;
  return KeyCommand{Command::Open, core.config.accounts[s.matches[match]].id};
}

int switcher_width(unsigned dpi) { return px(kWidth, dpi); }

int switcher_height(const SwitcherState& s, unsigned dpi) {
  // An empty list still leaves room for its one line of text.
  const std::size_t rows = std::clamp<std::size_t>(s.matches.size(), 1, kSwitcherVisibleRows);
  // Before scaling this is 60 + 48 = 108 for one match or none, and 60 + 384 = 444 for eight or
  // more.
  return px(kFieldHeight + 2 * kPadding, dpi) + static_cast<int>(rows) * px(kRowHeight, dpi);
}

// Appends to `regions` without clearing it, so the caller must empty it before each paint.
void paint_switcher(Painter& p, AppCore& core, const SwitcherState& s, std::vector<HitRegion>& regions) {
  const int W = switcher_width(p.dpi), H = switcher_height(s, p.dpi);
  p.canvas.fill_rect({0, 0, W, H}, theme::kWhite);
  p.canvas.outline_round_rect(0, 0, W, H, 0, theme::kOutline, 1.0f);
  const Rect field = field_rect(p.dpi);
  p.canvas.fill_round_rect(field.left, field.top, field.right - field.left, field.bottom - field.top, p.px(8),
                           theme::kPaneBackground);
  const Rect text{field.left + p.px(12), field.top, field.right - p.px(12), field.bottom};
  if (s.query.empty()) {
    p.canvas.queue_text(text, "Tìm tài khoản theo tên…", Font::Body, theme::kHint, TextFormat::LeftEllipsis);
  } else {
    // The end of a long query stays in sight, where the typing happens.
    p.canvas.queue_text(text, s.query + "|", Font::Body, theme::kText, TextFormat::LeftEllipsis);
  }
  if (s.matches.empty()) {
    p.canvas.queue_text(match_rect(0, p.dpi), "Không có tài khoản nào khớp", Font::Body, theme::kMuted,
                        TextFormat::Centred);
    return;
  }
  for (std::size_t i = 0; i < kSwitcherVisibleRows && s.scroll + i < s.matches.size(); ++i) {
    const std::size_t m = s.scroll + i;
    const std::size_t index = s.matches[m];
    // The index must exist in both lists, which are read side by side. A skipped match leaves its
    // slot blank; the rows below do not move up.
    if (index >= core.config.accounts.size() || index >= core.view.accounts.size()) continue;
    const Rect row = match_rect(static_cast<int>(i), p.dpi);
    paint_row(p, core.config.accounts[index], core.view.accounts[index], row, m == s.selected);
    regions.push_back({row, HitTarget::row_of(index)});
  }
}

AccessibleTree switcher_accessible_tree(AppCore& core, const SwitcherState& s, unsigned dpi) {
  const int shown = static_cast<int>(std::min(s.matches.size(), kSwitcherVisibleRows));
  AccessibleTree tree;
  tree.list.id = kAccessibleListId;
  tree.list.role = AccessibleRole::List;
  tree.list.name = "Tài khoản";
  tree.list.rect = match_rect(0, dpi);
  // With no matches the slot is -1, whose bottom is the top of row 0, so the list has no height.
  tree.list.rect.bottom = match_rect(shown - 1, dpi).bottom;
  // Rows out of view are included too: with a scroll of 4, match 2 gets slot -2 and is marked
  // offscreen.
  for (std::size_t m = 0; m < s.matches.size(); ++m) {
    const std::size_t index = s.matches[m];
    if (index >= core.config.accounts.size() || index >= core.view.accounts.size()) continue;
    const AccountView& v = core.view.accounts[index];
    AccessibleNode row;
    // The popup's focus events take their ids from the same source, so a reader can find the row
    // an event names.
    row.id = core.accessible_ids.of(v.id);
    row.role = AccessibleRole::ListItem;
    row.name = v.name;
    row.value = accessible_row_value(v);
    row.rect = match_rect(static_cast<int>(m) - static_cast<int>(s.scroll), dpi);
    row.offscreen = m < s.scroll || m >= s.scroll + kSwitcherVisibleRows;
    row.selected = row.focused = m == s.selected;
    row.action = HitTarget::button_of(Command::Open, v.id);
    tree.rows.push_back(std::move(row));
  }
  AccessibleNode query;
  query.id = kSwitcherQueryId;
  query.role = AccessibleRole::EditableText;
  query.name = "Tìm tài khoản";
  query.value = s.query;
  query.rect = field_rect(dpi);
  query.focused = tree.rows.empty();
  tree.others.push_back(std::move(query));
  return tree;
}

}  // namespace brivan
