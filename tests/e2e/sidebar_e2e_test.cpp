// The sidebar of Brivan.exe driven as a user would: clicks, the wheel and hovering
// at the places the layout defines (96 DPI, expanded rows 56 px apart from y 90).
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "harness/harness_win.h"

namespace brivan {
namespace {

using test::Brivan;
using test::TempDir;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

class SidebarE2e : public ::testing::Test {
 protected:
  void start(int accounts, bool collapsed = false, std::optional<std::string> selected = std::nullopt) {
    Config config;
    for (int i = 0; i < accounts; ++i) {
      Account a{"a" + std::to_string(i), "Tài khoản " + std::to_string(i)};
      a.autostart = false;
      config.accounts.push_back(a);
    }
    config.sidebar_collapsed = collapsed;
    config.selected = std::move(selected);
    test::write_config(local.path(), config);
    // Wine adds mouse moves of its own at the real pointer's place (when the
    // capture or the windows under it change): the pointer waits in the screen's
    // corner, away from Brivan, so only this test's moves reach the sidebar.
    SetCursorPos(0, 0);
    brivan.emplace(local.path());
    main = brivan->wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
    pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
    ASSERT_TRUE(painted(collapsed));
  }
  // A paint lays out the regions the clicks hit: waits until the logo's indigo
  // square is on the screen where the expanded or the collapsed sidebar puts it.
  // The point in the collapsed logo's right end is white beside the expanded one.
  bool painted(bool collapsed) {
    const int x = collapsed ? (72 - 30) / 2 + 28 : 18 + 4;
    return test::wait_until([&] { return test::screen_pixel(main, x, 14 + 15) == RGB(0x4F, 0x46, 0xE5); });
  }
  // Whether the expanded row at a position shows the selection's background, at
  // a point left of its avatar.
  bool row_selected(int position) { return test::screen_pixel(main, 15, 90 + 56 * position + 28) == kSelectedRow; }
  static constexpr COLORREF kSelectedRow = RGB(0xEE, 0xF0, 0xFF);
  void click(int x, int y) {
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  std::string config() { return test::read_text(local.path() / L"Brivan" / L"config.json"); }
  int pane_left() {
    RECT r = test::window_rect(pane);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    return r.left;
  }

  TempDir local;
  std::optional<Brivan> brivan;
  HWND main = nullptr, pane = nullptr;
};

TEST_F(SidebarE2e, ClickOnARowSelectsTheAccountAndSavesIt) {
  start(3);
  click(120, 90 + 56 + 26);
  EXPECT_TRUE(test::wait_until([&] { return config().find("\"selected\": \"a1\"") != std::string::npos; })) << config();
}

// The third row dragged above the first, in both forms (the same rows, 56 px
// apart): the file changes in the order of the accounts and in nothing else.
TEST_F(SidebarE2e, DraggingTheThirdRowToTheTopReordersTheAccountsOnly) {
  for (const bool collapsed : {false, true}) {
    SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
    start(4, collapsed, "a1");
    const std::string before = config();
    Config expected = *parse_config(before).config;
    std::rotate(expected.accounts.begin(), expected.accounts.begin() + 2, expected.accounts.begin() + 3);
    const int x = collapsed ? 36 : 120, from = 90 + 2 * 56 + 26;
    // The real pointer goes along: while the row holds the capture, a move Wine
    // adds at the pointer's place outside the window would give the drag up.
    const auto move_to = [&](int y, UINT message, WPARAM keys) {
      POINT at{x, y};
      ClientToScreen(main, &at);
      SetCursorPos(at.x, at.y);
      PostMessageW(main, message, keys, MAKELPARAM(x, y));
    };
    move_to(from, WM_LBUTTONDOWN, MK_LBUTTON);
    for (int y = from - 10; y >= 92; y -= 10) move_to(y, WM_MOUSEMOVE, MK_LBUTTON);
    move_to(92, WM_LBUTTONUP, 0);
    ASSERT_TRUE(test::wait_until([&] { return config() != before; }));
    const auto after = parse_config(config()).config;
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, expected);
    EXPECT_EQ(config(), serialize_config(expected));  // the bytes too
    brivan.reset();
  }
}

// A press that moves less than five units is a click; Escape gives a drag up.
TEST_F(SidebarE2e, ASmallMoveIsAClickAndEscapeCancelsADrag) {
  start(3);
  const int from = 90 + 2 * 56 + 26;
  PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, from));
  PostMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(123, from - 4));
  PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(123, from - 4));
  ASSERT_TRUE(test::wait_until([&] { return config().find("\"selected\": \"a2\"") != std::string::npos; }));
  const std::string before = config();
  PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, from));
  PostMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 95));
  PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(120, 95));
  // A click on the first row afterwards: once it is saved, a reorder would show.
  click(120, 90 + 26);
  ASSERT_TRUE(test::wait_until([&] { return config().find("\"selected\": \"a0\"") != std::string::npos; }));
  EXPECT_EQ(parse_config(config()).config->accounts, parse_config(before).config->accounts);
}

// A drag is given up when Windows takes the mouse capture from Brivan (another
// window popped up) and when the pointer leaves the window; the release that
// follows changes nothing.
TEST_F(SidebarE2e, LosingTheCaptureOrLeavingTheWindowGivesADragUp) {
  start(3, false, "a2");  // each click below then saves a new selection
  const int from = 90 + 2 * 56 + 26;
  const std::string before = config();
  struct Way {
    const char* what;
    std::function<void()> give_up;
  };
  const Way ways[] = {
      {"capture lost", [&] { PostMessageW(main, WM_CAPTURECHANGED, 0, 0); }},
      {"left the window", [&] { PostMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-30, 95)); }},
  };
  const char* selected[] = {"a0", "a1"};
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].what);
    PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, from));
    PostMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 95));
    ways[i].give_up();
    PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(120, 95));
    // A click on another row afterwards: once it is saved, a reorder would show.
    click(120, 90 + static_cast<int>(i) * 56 + 26);
    const std::string saved = std::string("\"selected\": \"") + selected[i] + "\"";
    ASSERT_TRUE(test::wait_until([&] { return config().find(saved) != std::string::npos; }));
    EXPECT_EQ(parse_config(config()).config->accounts, parse_config(before).config->accounts);
  }
}

TEST_F(SidebarE2e, WheelScrollsOneRowPerMessage) {
  start(30, false, "a4");
  ASSERT_TRUE(row_selected(4));
  POINT over_list{120, 200};
  ClientToScreen(main, &over_list);
  // A high-resolution wheel: three small deltas are three rows.
  for (int i = 0; i < 3; ++i)
    PostMessageW(main, WM_MOUSEWHEEL, MAKEWPARAM(0, -30), MAKELPARAM(over_list.x, over_list.y));
  // The click hits what was painted last: wait until the selected fifth
  // account's row has come up to second place.
  ASSERT_TRUE(test::wait_until([&] { return row_selected(1); }));
  click(120, 90 + 26);  // the first visible row is now the fourth account
  EXPECT_TRUE(test::wait_until([&] { return config().find("\"selected\": \"a3\"") != std::string::npos; })) << config();
}

TEST_F(SidebarE2e, ToggleCollapsesTheSidebarAndMovesThePane) {
  start(2);
  EXPECT_EQ(pane_left(), 248);
  click(248 - 12 - 16, 14 + 1 + 14);
  EXPECT_TRUE(test::wait_until([&] { return pane_left() == 72; }));
  // Written within a second of the change.
  EXPECT_TRUE(test::wait_until([&] { return config().find("\"sidebar_collapsed\": true") != std::string::npos; }))
      << config();
  ASSERT_TRUE(painted(/*collapsed=*/true));
  click(72 / 2, 52 + 13);  // and back
  EXPECT_TRUE(test::wait_until([&] { return pane_left() == 248; }));
}

TEST_F(SidebarE2e, HoveringACollapsedRowShowsTheTooltipBesideIt) {
  start(2, /*collapsed=*/true);
  HWND tooltip = test::wait_for_process_window(brivan->process().pid(), L"tooltips_class32");
  ASSERT_NE(tooltip, nullptr);
  PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(36, 90 + 26));
  EXPECT_TRUE(test::wait_until([&] { return IsWindowVisible(tooltip) != FALSE; }));
  POINT expected{72 + 6, (90 + 142) / 2 - 12};
  ClientToScreen(main, &expected);
  const RECT r = test::window_rect(tooltip);
  // The tooltip control places its frame within a pixel of the point it was given.
  EXPECT_NEAR(r.left, expected.x, 1);
  EXPECT_NEAR(r.top, expected.y, 1);
  PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(300, 400));  // over nothing: hidden
  EXPECT_TRUE(test::wait_until([&] { return !IsWindowVisible(tooltip); }));
}

// In high contrast the sidebar is painted in the system's colours, the selected
// row in the selection's.
TEST(HighContrastE2e, TheSidebarIsPaintedInTheSystemsColours) {
  constexpr COLORREF kNavy = RGB(0x10, 0x20, 0x60), kCyan = RGB(0x1A, 0xEB, 0xFF);
  test::SystemColoursSet scheme({COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
                                {kNavy, RGB(255, 255, 255), kCyan, RGB(0, 0, 0)});
  TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  for (Account& a : config.accounts) a.autostart = false;
  config.selected = "b";
  test::write_config(local.path(), config);
  Brivan brivan(local.path(), L"", {{L"BRIVAN_HIGH_CONTRAST", L"1"}});
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  // Once the first paint is on the screen: the selected row, then the others and
  // the sidebar below them.
  EXPECT_TRUE(test::wait_until([&] { return test::screen_pixel(main, 15, 90 + 56 + 28) == kCyan; }, 5s));
  EXPECT_EQ(test::screen_pixel(main, 15, 90 + 28), kNavy);
  EXPECT_EQ(test::screen_pixel(main, 5, 90 + 56 * 4), kNavy);
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
