// A button acts on the account it was drawn for: the tick may change the
// selection between the paint and the handling of the click.
#include <gtest/gtest.h>

#include "harness/harness_win.h"
#include "main/main_window_win.h"
#include "test_state_win.h"

namespace brivan {
namespace {

TEST(ClickWin, AButtonActsOnTheAccountItWasLaidOutFor) {
  test::TestState two({{"a", "An"}, {"b", "Bình"}}, "a");
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    state->zalo_exe = "C:\\gone\\Zalo.exe";  // the open fails, harmlessly, and says for whom
    // "Mở Zalo" as the top bar laid it out while "a" was selected.
    state->hit_regions = {{{900, 11, 990, 45}, HitTarget::button_of(Command::Open, "a")}};
    state->config.selected = "b";  // then the selection moved on
  }
  main_window_proc(two.main, WM_LBUTTONUP, 0, MAKELPARAM(950, 20));
  // The open follows once its folders are made ready, which the loop hears of.
  EXPECT_TRUE(test::wait_until([] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    auto state = borrow_state();
    return state && state->open_errors.count("a") == 1;
  }));
  auto state = borrow_state();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->config.selected, "a");
  EXPECT_EQ(state->open_errors.count("b"), 0u);
}

// A click that comes while a handler holds the state (a nested loop ran it) is
// carried out once the state is free, not dropped; so is a shortcut key.
TEST(ClickWin, AClickOrAKeyThatFindsTheStateBusyRunsWhenItIsFree) {
  test::TestState two({{"a", "An"}, {"b", "Bình"}}, "a");
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    state->hit_regions = {{{0, 100, 240, 150}, HitTarget::row_of(1)}};
    main_window_proc(two.main, WM_LBUTTONUP, 0, MAKELPARAM(120, 120));
    EXPECT_EQ(state->config.selected, "a");  // not yet
  }
  EXPECT_EQ(borrow_state()->config.selected, "b");
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    main_window_proc(two.main, WM_HOTKEY, 1, 0);  // Ctrl+1, the first key of the table
    EXPECT_EQ(state->config.selected, "b");
  }
  EXPECT_EQ(borrow_state()->config.selected, "a");
}

}  // namespace
}  // namespace brivan
