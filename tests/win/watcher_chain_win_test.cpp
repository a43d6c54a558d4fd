// The watcher's new messages reach the rest of Brivan: Wine has no UI
// Automation, so the events are put into the shared record by hand, and the
// watcher's message goes to Brivan's own main window procedure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/harness_win.h"
#include "main/main_window_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "state/app_state_win.h"
#include "test_state_win.h"
#include "watcher/watcher_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;

TEST(WatcherChain, EventsBecomeTheMarkTheLogLineAndTheBalloonsAccount) {
  test::TestState two({{"wa", "Shop A"}, {"wb", "Shop B"}}, "wa");
  HWND main = two.main;

  watcher_shared().append_events({{"wb", "Chị Lan", "Có hàng không?"}, {"wa", "", "Xin chào"}});
  main_window_proc(main, WM_APP_WATCHER, 0, 0);

  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->unread_accounts, (std::set<std::string>{"wa", "wb"}));
    EXPECT_EQ(state->last_balloon_account, "wa");         // the later event's balloon
    EXPECT_TRUE(watcher_shared().take_events().empty());  // taken whole
  }
  const std::string log = test::read_text(data_dir() / L"log.txt");
  EXPECT_THAT(log, HasSubstr("Tin mới ở Shop B (có nội dung)"));
  EXPECT_THAT(log, HasSubstr("Tin mới ở Shop A (không rõ hội thoại)"));
}

// The message can come while a handler holds the state (a synchronous message
// inside its work): the events it took from the watcher are handled when that
// handler lets the state go, not lost.
TEST(WatcherChain, EventsThatFindTheStateBusyAreHandledWhenItIsFree) {
  test::TestState two({{"wa", "Shop A"}, {"wb", "Shop B"}}, "wa");
  HWND main = two.main;
  {
    auto busy = borrow_state();
    ASSERT_TRUE(busy);
    watcher_shared().append_events({{"wb", "Chị Lan", "Còn hàng"}});
    main_window_proc(main, WM_APP_WATCHER, 0, 0);
    EXPECT_TRUE(busy->unread_accounts.empty());
    EXPECT_TRUE(watcher_shared().take_events().empty());  // taken from the watcher all the same
  }
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->unread_accounts, (std::set<std::string>{"wb"}));
    EXPECT_EQ(state->last_balloon_account, "wb");
  }
}

}  // namespace
}  // namespace brivan
