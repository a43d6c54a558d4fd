// Adding an account through the dialog, as a user would: the add button, the
// name field, Enter or Escape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

class AccountsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    Config config = test::standin_config({"a0"});
    config.accounts[0].autostart = false;
    config.selected = "a0";
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_main_window();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }));
  }
  // Clicks "Thêm tài khoản" at the foot of the sidebar (96 DPI) until the dialog
  // opens: the first click may come before the first paint laid out the regions.
  HWND open_add_dialog() {
    RECT client;
    GetClientRect(main, &client);
    const LPARAM at = MAKELPARAM(124, client.bottom - 98 + 20);
    HWND dialog = nullptr;
    test::wait_until([&] {
      PostMessageW(main, WM_MOUSEMOVE, 0, at);
      PostMessageW(main, WM_LBUTTONUP, 0, at);
      return test::wait_until([&] { return (dialog = dialog_window()) != nullptr; }, 1s);
    });
    return dialog;
  }
  HWND dialog_window() { return test::find_process_window(brivan->process().pid(), L"BrivanDialog"); }
  Config config() {
    auto parsed = parse_config(test::read_text(local.path() / L"Brivan" / L"config.json")).config;
    return parsed ? *parsed : Config{};
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr;
};

TEST_F(AccountsE2e, EnterAddsTheTrimmedNameSelectsItAndOpensIt) {
  HWND dialog = open_add_dialog();
  ASSERT_NE(dialog, nullptr);
  HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  wchar_t proposed[64] = {};
  SendMessageW(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(proposed));
  EXPECT_EQ(from_wide(proposed), "Zalo 2");
  EXPECT_FALSE(IsWindowEnabled(main));  // the main window waits for the dialog

  // Typed over the proposal, which the dialog opened selected.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t c : to_wide("  Bán hàng 1  ")) PostMessageW(edit, WM_CHAR, c, 0);
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);

  ASSERT_TRUE(test::wait_until([&] { return config().accounts.size() == 2; }));
  const Config saved = config();
  const Account& added = saved.accounts[1];
  EXPECT_EQ(added.name, "Bán hàng 1");
  EXPECT_EQ(added.color, 1u);
  EXPECT_TRUE(added.autostart);
  EXPECT_THAT(added.id, ::testing::StartsWith("acc"));
  EXPECT_EQ(saved.selected, added.id);
  EXPECT_TRUE(brivan->wait_for_log("Thêm tài khoản Bán hàng 1 (" + added.id + ")"));
  EXPECT_TRUE(brivan->wait_for_log("Đã mở Zalo pid=")) << brivan->log();
  EXPECT_EQ(test::launched_pids(brivan->log()).size(), 1u);
  EXPECT_TRUE(test::wait_until([&] { return dialog_window() == nullptr && IsWindowEnabled(main); }));
}

TEST_F(AccountsE2e, EscapeAddsNothing) {
  HWND dialog = open_add_dialog();
  ASSERT_NE(dialog, nullptr);
  HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Không thêm"));
  PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(test::wait_until([&] { return dialog_window() == nullptr && IsWindowEnabled(main); }));
  EXPECT_EQ(config().accounts.size(), 1u);
  EXPECT_THAT(brivan->log(), ::testing::Not(HasSubstr("Thêm tài khoản")));
}

}  // namespace
}  // namespace brivan
