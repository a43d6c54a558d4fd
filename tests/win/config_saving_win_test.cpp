// config.json follows a change within a second; some moments cannot wait for
// that: Windows ending the session, an installer asking Brivan to close, a
// second copy that may read the file next.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace brivan
