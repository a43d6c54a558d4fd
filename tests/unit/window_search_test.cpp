/*
 * Checks which window pick_session_window chooses from hand-built lists, so no real window is
 * needed. One helper builds a TopLevelWindow; the other runs the choice for process ids 10 and 11
 * and keeps just the chosen id. The first test mostly offers one window at a time to see whether
 * it passes the filters, and the second offers several to see which one wins.
 */
#include "zalo/window_search.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

// Leaves owned, tool_window and size_known at the struct's defaults; a test that needs other
// values sets them on the returned copy.
TopLevelWindow window(WindowId id, std::uint32_t pid, const char* cls, int w, int h, bool visible = true,
                      const char* title = "") {
  TopLevelWindow t;
  t.window = id;
  t.pid = pid;
  t.window_class = cls;
  t.width = w;
  t.height = h;
  t.visible = visible;
  t.title = title;
  return t;
}

std::optional<WindowId> pick(const std::vector<TopLevelWindow>& windows, bool allow_hidden = false,
                             std::optional<WindowId> exclude = std::nullopt) {
  auto c = pick_session_window(windows, {10, 11}, allow_hidden, exclude);
  return c ? std::optional(c->window) : std::nullopt;
}

TEST(WindowSearch, Filters) {
  auto owned = window(1, 10, "Chrome_WidgetWin_1", 900, 700);
  owned.owned = true;
  auto tool = window(2, 10, "Chrome_WidgetWin_1", 900, 700);
  tool.tool_window = true;
  // 160 × 24 is under the 250 minimum both ways, so it can pass only because an unknown size is
  // not held against it.
  auto minimised = window(13, 10, "Chrome_WidgetWin_1", 160, 24);
  minimised.size_known = false;
  struct Case {
    const char* what;
    TopLevelWindow w;
    bool chosen;
  };
  // Each rejected row breaks one rule and is otherwise acceptable, so a failure points at that
  // rule: 249 × 700 fails on width alone.
  const Case cases[] = {
      {"other program", window(3, 99, "Chrome_WidgetWin_1", 1900, 1000), false},
      {"owned", owned, false},
      {"tool window", tool, false},
      {"tooltip class", window(4, 10, "Chrome_tooltips_class", 900, 700), false},
      {"IME", window(5, 10, "IME", 900, 700), false},
      {"IME prefix", window(6, 10, "IMEWindow", 900, 700), false},
      {"MSCTFIME UI", window(7, 10, "MSCTFIME UI", 900, 700), false},
      {"Tooltip with capital letter passes", window(8, 10, "Tooltip", 900, 700), true},
      {"249 wide", window(9, 10, "Chrome_WidgetWin_1", 249, 700), false},
      {"249 high", window(10, 11, "Chrome_WidgetWin_1", 700, 249), false},
      {"exactly 250 × 250", window(11, 11, "Chrome_WidgetWin_1", 250, 250), true},
      {"hidden", window(12, 10, "Chrome_WidgetWin_1", 900, 700, false, "Zalo"), false},
      {"minimised, its restored size unknown", minimised, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pick({c.w}).has_value(), c.chosen) << c.what;
  // Called directly because pick() fixes the process ids; with none given, even an acceptable
  // window is not chosen.
  EXPECT_EQ(pick_session_window({window(1, 10, "Chrome_WidgetWin_1", 900, 700)}, {}, false, std::nullopt),
            std::nullopt);
}

TEST(WindowSearch, Ranking) {
  const auto splash = window(1, 10, "ZaloSplash", 1200, 900);
  const auto small_chrome = window(2, 11, "Chrome_WidgetWin_1", 400, 300);
  const auto big_chrome = window(3, 10, "Chrome_WidgetWin_1", 1000, 700);
  const auto hidden_titled = window(4, 10, "Chrome_WidgetWin_1", 1600, 900, false, "Zalo");
  const auto hidden_untitled = window(5, 10, "Chrome_WidgetWin_1", 1600, 900, false, "");
  // The splash covers 1,080,000 pixels against 120,000, so it would win if size were compared
  // first.
  EXPECT_EQ(pick({splash, small_chrome}), 2u);  // class beats size
  EXPECT_EQ(pick({splash, small_chrome, big_chrome}), 3u);
  EXPECT_EQ(pick({hidden_titled, splash}, true), 1u);  // visible beats hidden
  // The two differ only in title, and the untitled one comes first, so a tie would give 5.
  EXPECT_EQ(pick({hidden_untitled, hidden_titled}, true), 4u);
  EXPECT_EQ(pick({hidden_titled}, false), std::nullopt);
  // Ties keep enumeration order; the excluded window never comes back.
  const auto twin = window(6, 11, "Chrome_WidgetWin_1", 1000, 700);
  EXPECT_EQ(pick({big_chrome, twin}), 3u);
  EXPECT_EQ(pick({twin, big_chrome}), 6u);
  EXPECT_EQ(pick({big_chrome, twin}, false, WindowId{3}), 6u);
  EXPECT_EQ(pick({big_chrome}, false, WindowId{3}), std::nullopt);
  // A minimised window of unknown size ranks below any window of known size.
  auto minimised = window(7, 10, "Chrome_WidgetWin_1", 160, 24);
  minimised.size_known = false;
  EXPECT_EQ(pick({minimised, small_chrome}), 2u);
}

}  // namespace
}  // namespace brivan
