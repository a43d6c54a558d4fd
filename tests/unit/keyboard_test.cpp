#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/settings_menu.h"
#include "ui/quick_switcher.h"
#include "ui/shortcuts.h"

namespace brivan {
namespace {

using ::testing::ElementsAre;
using Kind = Shortcut::Kind;

// Brivan registers exactly the keys of this table as hot keys, each with its own
// modifiers (Windows then passes any other combination on untouched).
TEST(Shortcuts, ExactKeysLeadToTheirCommandsAndEverythingElsePassesOn) {
  const auto registered = [](unsigned modifiers, unsigned key) -> std::optional<Shortcut> {
    for (const ShortcutKey& k : shortcut_keys()) {
      if (k.modifiers == modifiers && k.key == key) return k.shortcut;
    }
    return std::nullopt;
  };
  struct Case {
    const char* keys;
    unsigned modifiers, key;
    std::optional<Shortcut> shortcut;
  };
  const Case cases[] = {
      {"Ctrl+1", kModControl, '1', Shortcut{Kind::SelectNth, 0}},
      {"Ctrl+9", kModControl, '9', Shortcut{Kind::SelectNth, 8}},
      {"Ctrl+Tab", kModControl, kKeyTab, Shortcut{Kind::Next}},
      {"Ctrl+Shift+Tab", kModControl | kModShift, kKeyTab, Shortcut{Kind::Previous}},
      {"Ctrl+Shift+U", kModControl | kModShift, kKeyU, Shortcut{Kind::NextUnread}},
      {"Ctrl+K", kModControl, kKeyK, Shortcut{Kind::QuickSwitcher}},
      // Zalo's and everybody else's.
      {"Ctrl+0", kModControl, '0', std::nullopt},
      {"1", 0, '1', std::nullopt},
      {"Shift+1", kModShift, '1', std::nullopt},
      {"Ctrl+Alt+1 (AltGr on some layouts)", kModControl | kModAlt, '1', std::nullopt},
      {"Ctrl+Shift+1", kModControl | kModShift, '1', std::nullopt},
      {"Alt+Tab", kModAlt, kKeyTab, std::nullopt},
      {"Tab", 0, kKeyTab, std::nullopt},
      {"Ctrl+U", kModControl, kKeyU, std::nullopt},
      {"Ctrl+Shift+K", kModControl | kModShift, kKeyK, std::nullopt},
      {"Win+K", kModWin, kKeyK, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(registered(c.modifiers, c.key), c.shortcut) << c.keys;
  EXPECT_EQ(shortcut_keys().size(), 13u);
  // Each key is written as the user reads it in the log and in "Phím tắt…".
  for (const Case& c : cases) {
    if (c.shortcut) {
      EXPECT_EQ(key_name({c.modifiers, c.key, *c.shortcut}), c.keys);
    }
  }
}

// A key another program holds is logged when it is first refused, again only
// after Brivan has had it in between, and listed under the shortcuts.
TEST(Shortcuts, KeysAnotherProgramHoldsAreLoggedOnceAndListed) {
  AppCore core;
  EXPECT_EQ(note_refused_keys(core, {"Ctrl+K"}), "Phím tắt Ctrl+K đang được chương trình khác dùng");
  EXPECT_EQ(note_refused_keys(core, {"Ctrl+K"}), std::nullopt);
  // Ctrl+K was in the list passed just before, so the message leaves it out. The stored list still
  // takes all three keys in the order given, as the help text below shows.
  EXPECT_EQ(note_refused_keys(core, {"Ctrl+Tab", "Ctrl+K", "Ctrl+1"}),
            "Phím tắt Ctrl+Tab, Ctrl+1 đang được chương trình khác dùng");
  EXPECT_THAT(shortcut_help_text(core.refused_keys),
              ::testing::EndsWith("\n\nPhím tắt Ctrl+Tab, Ctrl+K, Ctrl+1 đang được chương trình khác dùng, Brivan tạm "
                                  "không dùng được."));
  // An empty list clears what was stored, so the help ends with its ordinary last line again and
  // the next refusal of Ctrl+K counts as new.
  EXPECT_EQ(note_refused_keys(core, {}), std::nullopt);
  EXPECT_THAT(shortcut_help_text(core.refused_keys), ::testing::EndsWith("Delete\tXóa tài khoản"));
  EXPECT_EQ(note_refused_keys(core, {"Ctrl+K"}), "Phím tắt Ctrl+K đang được chương trình khác dùng");
}

// Four accounts with the third selected, so there is a neighbour on both sides before wrapping
// comes into play. The framework builds a fresh fixture for each test, so changes to core do not
// carry over.
class ShortcutTargets : public ::testing::Test {
 protected:
  ShortcutTargets() {
    core.config.accounts = {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}};
    core.config.selected = "c";
  }
  std::optional<std::size_t> target(Kind kind, std::size_t nth = 0) { return shortcut_target(core, {kind, nth}); }
  AppCore core;
};

TEST_F(ShortcutTargets, NumbersNextAndPreviousWrapAndStayWithinTheList) {
  EXPECT_EQ(target(Kind::SelectNth, 1), 1u);
  EXPECT_EQ(target(Kind::SelectNth, 4), std::nullopt);  // Ctrl+5 with four accounts
  EXPECT_EQ(target(Kind::Next), 3u);
  EXPECT_EQ(target(Kind::Previous), 1u);
  core.config.selected = "d";
  EXPECT_EQ(target(Kind::Next), 0u);
  core.config.selected = "a";
  EXPECT_EQ(target(Kind::Previous), 3u);
  // A selected id that is not in the list acts as a place outside it: Next enters at the first
  // account, Previous at the last.
  core.config.selected = "gone";
  EXPECT_EQ(target(Kind::Next), 0u);
  EXPECT_EQ(target(Kind::Previous), 3u);
  core.config.accounts.clear();
  EXPECT_EQ(target(Kind::Next), std::nullopt);
}

// With "c" selected the search order is d, a, b, c. That is why "b" is found only by wrapping, and
// why "d" wins over it as soon as its session has a count.
TEST_F(ShortcutTargets, NextUnreadStartsAfterTheSelectedAndComesRoundToIt) {
  EXPECT_EQ(target(Kind::NextUnread), std::nullopt);
  core.unread_accounts = {"b"};
  EXPECT_EQ(target(Kind::NextUnread), 1u);  // past the end, round to the start
  // The session gets a null job handle and a deleter that does nothing, so no real process is
  // needed.
  core.sessions.emplace("d", Session{MonotonicTime{}, JobHandle(nullptr, [](void*) {})});
  core.sessions.at("d").unread_count = 2;  // Zalo's own number counts too
  EXPECT_EQ(target(Kind::NextUnread), 3u);
  core.unread_accounts = {"c"};
  core.sessions.at("d").unread_count = 0;
  EXPECT_EQ(target(Kind::NextUnread), 2u);  // only the selected one waits
}

// Both names and queries are folded to lower case without accents and with single spaces before
// they are compared. Matches at a word start come first, then those inside a word, each group in
// account order. The "ha" row shows the ranking: account 4 comes after 5.
TEST(QuickSwitcher, MatchesIgnoreCaseAndMarksWordStartsFirstInSidebarOrder) {
  const std::vector<Account> accounts = {
      {"0", "Kho Đà Nẵng"}, {"1", "Bán hàng 1"},      {"2", "Shop ĐỒ CHƠI"}, {"3", "Tiệm bánh Ngọt"},
      {"4", "Cá nhân"},     {"5", "BÁN HÀNG ONLINE"}, {"6", "Urban"},
  };
  struct Case {
    const char* query;
    std::vector<std::size_t> matches;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6}},
      {"ban", {1, 3, 5, 6}},  // "bánh" starts a word; "Urban" holds it inside
      {"ban hang", {1, 5}},
      {"  BAN   HANG ", {1, 5}},
      {"bán hàng", {1, 5}},
      {"d", {0, 2}},  // "đ" is found by "d"
      {"đà", {0}},
      {"do choi", {2}},
      {"ha", {1, 5, 4}},  // "hàng" starts a word; "nhân" holds it inside
      {"ngot", {3}},
      {"xyz", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(switcher_matches(accounts, c.query), c.matches) << c.query;
  EXPECT_EQ(search_key("  Tiệm  BÁNH\tNgọt "), "tiem banh ngot");
}

TEST(QuickSwitcher, TheSelectionStaysWithinTheMatchesAndInView) {
  AppCore core;
  for (int i = 0; i < 20; ++i) core.config.accounts.push_back({std::to_string(i), "Shop " + std::to_string(i)});
  core.config.selected = "12";
  SwitcherState s = open_switcher(core);
  EXPECT_EQ(s.matches.size(), 20u);
  EXPECT_EQ(s.selected, 12u);
  // The scroll moves no further than needed: with eight rows shown, 12 − 7 = 5 puts the selection
  // on the last row, and 19 − 7 = 12 does the same further down.
  EXPECT_EQ(s.scroll, 5u);  // the twelfth is the last of the eight shown
  move_switcher_selection(s, -10);
  EXPECT_EQ(s.selected, 2u);
  EXPECT_EQ(s.scroll, 2u);
  move_switcher_selection(s, -10);
  EXPECT_EQ(s.selected, 0u);
  move_switcher_selection(s, 100);
  EXPECT_EQ(s.selected, 19u);
  EXPECT_EQ(s.scroll, 12u);
  // A new query starts again at the first match and the top, since the old position would mean
  // another account in the new list.
  set_switcher_query(s, core.config.accounts, "shop 1");
  EXPECT_THAT(s.matches, ElementsAre(1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19));
  EXPECT_EQ(s.selected, 0u);
  EXPECT_EQ(s.scroll, 0u);
  // With no matches the selection stays at 0, so it must not be used as an index until matches is
  // known to hold something.
  set_switcher_query(s, core.config.accounts, "none");
  move_switcher_selection(s, 1);
  EXPECT_EQ(s.selected, 0u);
}

// A reader finds the query as editable text and the matches as the accounts'
// rows, in match order, the selected one focused and those scrolled away off
// screen; with nothing matching the query has the focus.
TEST(QuickSwitcher, AReaderSeesTheQueryAndTheMatchesAsAList) {
  AppCore core;
  for (int i = 0; i < 12; ++i) core.config.accounts.push_back({std::to_string(i), "Shop " + std::to_string(i)});
  core.config.selected = "11";
  core.view = derive_view(core, MonotonicTime{});
  SwitcherState s = open_switcher(core);
  AccessibleTree tree = switcher_accessible_tree(core, s, 96);
  ASSERT_EQ(tree.rows.size(), 12u);
  EXPECT_EQ(tree.list.name, "Tài khoản");
  for (std::size_t m = 0; m < 12; ++m) {
    const AccessibleNode& row = tree.rows[m];
    EXPECT_EQ(row.name, "Shop " + std::to_string(m));
    // The accessible id follows the account's id, not the row's position.
    EXPECT_EQ(row.id, core.accessible_ids.of(std::to_string(m)));
    EXPECT_EQ(row.selected && row.focused, m == 11) << m;
    EXPECT_EQ(row.offscreen, m < s.scroll) << m;  // the last eight are shown
    EXPECT_EQ(row.action, HitTarget::button_of(Command::Open));
    EXPECT_EQ(row.action.account, std::to_string(m));
  }
  // Selecting the last of 12 with eight shown gives a scroll of 4, so row 4 is the first visible
  // one and touches the top of the list.
  EXPECT_EQ(tree.rows[4].rect.top, tree.list.rect.top);
  ASSERT_EQ(tree.others.size(), 1u);
  EXPECT_EQ(tree.others[0].role, AccessibleRole::EditableText);
  EXPECT_EQ(tree.others[0].name, "Tìm tài khoản");
  EXPECT_FALSE(tree.others[0].focused);

  set_switcher_query(s, core.config.accounts, "shop 1");
  tree = switcher_accessible_tree(core, s, 96);
  std::vector<std::string> names;
  for (const AccessibleNode& row : tree.rows) names.push_back(row.name);
  EXPECT_THAT(names, ElementsAre("Shop 1", "Shop 10", "Shop 11"));
  EXPECT_TRUE(tree.rows[0].focused);
  EXPECT_EQ(tree.others[0].value, "shop 1");

  set_switcher_query(s, core.config.accounts, "none");
  tree = switcher_accessible_tree(core, s, 96);
  EXPECT_TRUE(tree.rows.empty());
  EXPECT_TRUE(tree.others[0].focused);
}

// The list is 300 pixels high and a row 56, so five rows fit whole. From scroll 10, row 15 shows
// just 20 pixels and counts as out of view, so the scroll becomes 11; row 40 needs 40 − 4 = 36. A
// row above the list becomes the top one.
TEST(SidebarScroll, ASelectedRowAboveOrBelowTheListComesIntoView) {
  AppCore core;
  core.dpi = 96;
  core.sidebar.list = {0, 90, 248, 90 + 5 * 56 + 20};  // five rows and a bit
  core.scroll = 10;
  struct Case {
    std::size_t index;
    unsigned scroll;
  };
  // Each starts from the scroll the previous one left.
  const Case cases[] = {{12, 10}, {14, 10}, {15, 11}, {40, 36}, {3, 3}, {3, 3}, {0, 0}};
  for (const Case& c : cases) {
    scroll_row_into_view(core, c.index);
    EXPECT_EQ(core.scroll, c.scroll) << c.index;
  }
}

}  // namespace
}  // namespace brivan
