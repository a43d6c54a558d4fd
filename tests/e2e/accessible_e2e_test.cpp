// Brivan.exe as a screen reader in another process meets it: the object its main
// window hands out, a row chosen through it, and the event that tells of the
// selection that moved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/accessible_reader_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

// The client objects' new selections told of: the window and the child chosen.
std::vector<std::pair<HWND, LONG>> selections;

void CALLBACK on_selection(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT) selections.emplace_back(window, child);
}

TEST(AccessibleE2e, AReaderReadsTheAccountsAndChoosesOneAndHearsTheSelectionMove) {
  test::TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  for (Account& a : config.accounts) a.autostart = false;
  config.selected = "b";
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    const com_ptr<IAccessible> root = test::client_object(main);
    ASSERT_TRUE(root);
    EXPECT_EQ(test::accessible_role(root.get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    std::vector<test::AccessibleChild> kids = test::accessible_children(root.get());
    ASSERT_FALSE(kids.empty());
    const com_ptr<IAccessible> accounts = std::move(kids[0].object);
    ASSERT_TRUE(accounts);
    EXPECT_EQ(test::accessible_name(accounts.get(), CHILDID_SELF), "Tài khoản");
    std::vector<std::string> names;
    std::vector<long> rows;
    for (const test::AccessibleChild& c : test::accessible_children(accounts.get())) {
      rows.push_back(c.id);
      names.push_back(test::accessible_name(accounts.get(), c.id));
    }
    EXPECT_THAT(names, ::testing::ElementsAre("Tài khoản a", "Tài khoản b", "Tài khoản c"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(test::accessible_state(accounts.get(), rows[1]) & STATE_SYSTEM_SELECTED);

    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SELECTION, EVENT_OBJECT_SELECTION, nullptr, on_selection,
                                               brivan.process().pid(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(accounts->accDoDefaultAction(test::child_id(rows[2])), S_OK);
    EXPECT_TRUE(
        test::wait_until([&] { return test::saved_selection(local.path()) == std::optional<std::string>("c"); }, 5s));
    EXPECT_TRUE(test::wait_until(
        [&] {
          MSG m;
          while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
          // The row chosen, by its child id in the window's object.
          return std::find(selections.begin(), selections.end(), std::pair{main, rows[2]}) != selections.end();
        },
        5s));
    UnhookWinEvent(hook);
  }
  CoUninitialize();
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
