// config.json follows a change within a second; some moments cannot wait for
// that: Windows ending the session, an installer asking Brivan to close, a
// second copy that may read the file next.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/unique_handle_win.h"
#include "harness/harness_win.h"
#include "main/main_window_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "state/config_saving_win.h"
#include "store/config.h"
#include "test_state_win.h"

namespace brivan {
namespace {

TEST(ConfigSavingWin, TheEndOfTheSessionAndASecondCopyWriteWhatChangedAtOnce) {
  const std::filesystem::path file = data_dir() / L"config.json";
  struct Case {
    const char* what;
    UINT message;
    WPARAM wparam;
  };
  for (const Case& c : {Case{"Windows asks to end the session", WM_QUERYENDSESSION, 0},
                        Case{"the session ends", WM_ENDSESSION, TRUE}, Case{"a second copy", WM_APP_SHOW_MAIN, 0}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    test::TestState two({{"a", "An"}, {"b", "Bình"}}, "a");
    if (auto state = borrow_state()) {
      state->config.selected = "b";
      config_changed(*state);
    }
    EXPECT_FALSE(std::filesystem::exists(file));  // the change waits for its second
    main_window_proc(two.main, c.message, c.wparam, 0);
    const auto saved = parse_config(test::read_text(file)).config;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->selected, "b");
  }
}

// A write that must happen now finds config.json held by another program for a
// moment: where the program goes on, the save timer tries again and the UI
// thread never waits; where nothing would write it later, it is tried again
// after a pause.
TEST(ConfigSavingWin, AHeldFileIsWrittenByTheTimerOrAfterAPause) {
  using namespace std::chrono_literals;
  const std::filesystem::path file = data_dir() / L"config.json";
  test::TestState two({{"a", "An"}, {"b", "Bình"}}, "a");
  const auto saved_selection = [&] {
    const auto saved = parse_config(test::read_text(file)).config;
    return saved ? saved->selected : std::string("(none)");
  };
  const auto hold = [&] {
    return unique_hfile(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
  };

  unique_hfile held = hold();
  ASSERT_TRUE(held);
  if (auto state = borrow_state()) {
    state->config.selected = "b";
    EXPECT_FALSE(save_config_now(*state));
  }
  held.reset();
  main_window_proc(two.main, WM_TIMER, SAVE_TIMER, 0);
  EXPECT_EQ(saved_selection(), "b");

  held = hold();
  std::thread release([&] {
    std::this_thread::sleep_for(50ms);
    held.reset();
  });
  if (auto state = borrow_state()) {
    state->config.selected = "a";
    EXPECT_TRUE(save_config_now(*state, SaveRetry::after_a_pause));
  }
  release.join();
  EXPECT_EQ(saved_selection(), "a");
}

}  // namespace
}  // namespace brivan
