#include "state/main_layout.h"

#include <gtest/gtest.h>

#include "draw/px.h"

namespace brivan {
namespace {

TEST(MainLayout, PaneFollowsTheSidebar) {
  EXPECT_EQ(pane_rect(1280, 820, 96, false), (WindowRect{248, 56, 1032, 764}));
  EXPECT_EQ(pane_rect(1280, 820, 96, true), (WindowRect{72, 56, 1208, 764}));
  EXPECT_EQ(pane_rect(1920, 1230, 144, false), (WindowRect{372, 84, 1548, 1146}));
  EXPECT_EQ(pane_rect(200, 40, 96, false), (WindowRect{248, 56, 0, 0}));  // never negative
}

// Minimised, the client area is empty: laid out on it, the pane and the selected
// Zalo window would shrink to nothing and the watcher would read no rows.
TEST(MainLayout, AMinimisedOrEmptyClientAreaKeepsThePaneWhereItWas) {
  EXPECT_EQ(pane_rect(1280, 820, false, 96, false), (WindowRect{248, 56, 1032, 764}));
  EXPECT_EQ(pane_rect(1280, 820, true, 96, false), std::nullopt);
  EXPECT_EQ(pane_rect(0, 0, false, 96, false), std::nullopt);
  EXPECT_EQ(pane_rect(1280, 0, false, 96, false), std::nullopt);
}

TEST(MainLayout, MinimumWindowSize) {
  EXPECT_EQ(minimum_window_size(96), (Size{860, 600}));
  EXPECT_EQ(minimum_window_size(120), (Size{1075, 750}));
  EXPECT_EQ(minimum_window_size(192), (Size{1720, 1200}));
  EXPECT_EQ(minimum_window_size(0), (Size{860, 600}));
}

TEST(Px, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(px(248, 96), 248);
  EXPECT_EQ(px(1, 144), 2);    // 1.5
  EXPECT_EQ(px(3, 144), 5);    // 4.5
  EXPECT_EQ(px(-1, 144), -2);  // −1.5
  EXPECT_EQ(px(56, 120), 70);
  EXPECT_EQ(px(1e12, 96), 2147483647);
  EXPECT_EQ(px(std::nan(""), 96), 0);
}

}  // namespace
}  // namespace brivan
