// The main window and the quick switcher as a screen reader reads them: the
// objects their WM_GETOBJECT handlers hand out, asked in the test's own process
// over a state with three accounts laid out in a real window, where an account
// can be deleted under a reader's feet. (Brivan.exe is read from another process
// in the end-to-end tests.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/ui_tasks_win.h"
#include "base/wide_win.h"
#include "dialog/account_dialog_win.h"
#include "draw/canvas_win.h"
#include "harness/accessible_reader_win.h"
#include "harness/harness_win.h"
#include "main/main_window_win.h"
#include "program/app_messages_win.h"
#include "test_state_win.h"
#include "ui/command_win.h"
#include "ui/main_accessible_win.h"
#include "ui/quick_switcher_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

using test::accessible_children;
using test::accessible_role;
using test::accessible_state;
using test::AccessibleChild;
using test::child_id;

std::string name_of(IAccessible* object, long id) { return test::accessible_name(object, id); }

class AccessibleWin : public ::testing::Test {
 protected:
  AccessibleWin() {
    ShowWindow(three.main, SW_SHOWNOACTIVATE);
    auto state = borrow_state();
    state->zalo_exe = "C:\\Zalo\\Zalo.exe";
    state->fonts = std::make_unique<FontSet>(96);
    place_pane(*state);
    root = make_accessible(three.main, main_window_source(three.main));
  }
  ~AccessibleWin() override { ShowWindow(three.main, SW_HIDE); }

  // The accounts' list: the first child, an object of its own.
  com_ptr<IAccessible> list() {
    std::vector<AccessibleChild> kids = accessible_children(root.get());
    return kids.empty() ? com_ptr<IAccessible>() : std::move(kids[0].object);
  }
  std::vector<long> row_ids() {
    std::vector<long> ids;
    if (auto l = list()) {
      for (const AccessibleChild& c : accessible_children(l.get())) ids.push_back(c.id);
    }
    return ids;
  }
  // The root's child with this name.
  std::optional<long> button_named(const std::string& name) {
    for (const AccessibleChild& c : accessible_children(root.get())) {
      if (!c.object && name_of(root.get(), c.id) == name) return c.id;
    }
    return std::nullopt;
  }

  test::TestState three{{{"a", "Shop Hoa"}, {"b", "Cá nhân"}, {"c", "Kho hàng"}}, "b"};
  test::MainWindowProc brivans{three.main};  // it answers WM_GETOBJECT
  com_ptr<IAccessible> root;
};

TEST_F(AccessibleWin, TheWindowIsAListOfAccountsAndItsButtons) {
  const LRESULT handed = main_window_proc(three.main, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  EXPECT_NE(handed, 0);
  com_ptr<IAccessible> taken;  // given back, so that the handed-out reference is released
  ObjectFromLresult(handed, __uuidof(IAccessible), 0, taken.put_void());

  ASSERT_TRUE(root);
  EXPECT_EQ(accessible_role(root.get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  com_ptr<IAccessible> accounts = list();
  ASSERT_TRUE(accounts);
  EXPECT_EQ(accessible_role(accounts.get(), CHILDID_SELF), ROLE_SYSTEM_LIST);
  EXPECT_EQ(name_of(accounts.get(), CHILDID_SELF), "Tài khoản");

  const std::vector<long> rows = row_ids();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> names;
  RECT window{};
  GetWindowRect(three.main, &window);
  long lx, ly, lw, lh;
  ASSERT_EQ(accounts->accLocation(&lx, &ly, &lw, &lh, child_id(CHILDID_SELF)), S_OK);
  for (long id : rows) {
    names.push_back(name_of(accounts.get(), id));
    EXPECT_EQ(accessible_role(accounts.get(), id), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(name_of(root.get(), id), names.back());  // as an event names it, through the window's object
    const long state = accessible_state(accounts.get(), id);
    EXPECT_TRUE(state & STATE_SYSTEM_SELECTABLE) << state;
    EXPECT_EQ((state & STATE_SYSTEM_SELECTED) != 0, names.back() == "Cá nhân") << names.back();
    long x, y, w, h;
    ASSERT_EQ(accounts->accLocation(&x, &y, &w, &h, child_id(id)), S_OK);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_TRUE(x >= lx && y >= ly && x + w <= lx + lw && y + h <= ly + lh) << names.back();
    EXPECT_TRUE(x >= window.left && x + w <= window.right && y >= window.top && y + h <= window.bottom);
  }
  EXPECT_THAT(names, ::testing::ElementsAre("Shop Hoa", "Cá nhân", "Kho hàng"));
  const auto add = button_named("Thêm tài khoản");
  ASSERT_TRUE(add);
  EXPECT_EQ(accessible_role(root.get(), *add), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_TRUE(button_named("Cài đặt"));
  EXPECT_TRUE(button_named("Mở Zalo"));
}

// A row's default action selects its account; a button's does what a click does.
TEST_F(AccessibleWin, DefaultActionsSelectAndPress) {
  const std::vector<long> rows = row_ids();
  ASSERT_EQ(rows.size(), 3u);
  com_ptr<IAccessible> accounts = list();
  BSTR action = nullptr;
  ASSERT_EQ(accounts->get_accDefaultAction(child_id(rows[2]), &action), S_OK);
  EXPECT_EQ(from_wide(action), "Chọn");
  SysFreeString(action);
  EXPECT_EQ(accounts->accDoDefaultAction(child_id(rows[2])), S_OK);
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->config.selected, "c");
  }
  EXPECT_TRUE(accessible_state(accounts.get(), rows[2]) & STATE_SYSTEM_SELECTED);

  // "Thêm tài khoản" opens the account dialog, closed here from another thread.
  const auto add = button_named("Thêm tài khoản");
  ASSERT_TRUE(add);
  EXPECT_EQ(root->accDoDefaultAction(child_id(*add)), S_OK);
  std::atomic<bool> dialog_seen{false};
  std::thread closer([&] {
    HWND dialog = nullptr;
    test::wait_until([&] { return (dialog = test::find_process_window(GetCurrentProcessId(), kDialogClass)); });
    dialog_seen = dialog != nullptr;
    if (dialog) PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  run_ui_tasks();  // the dialog runs from the message loop, as it would
  closer.join();
  EXPECT_TRUE(dialog_seen);
}

// An account deleted while a reader holds its number: an error, not a crash,
// and never another account.
TEST_F(AccessibleWin, ADeletedAccountsNumberAnswersAnError) {
  const std::vector<long> rows = row_ids();
  ASSERT_EQ(rows.size(), 3u);
  com_ptr<IAccessible> accounts = list();
  {
    auto state = borrow_state();
    state->config.accounts.erase(state->config.accounts.begin());
    repaint(*state);
  }
  BSTR name = nullptr;
  EXPECT_EQ(accounts->get_accName(child_id(rows[0]), &name), E_INVALIDARG);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(accounts->accDoDefaultAction(child_id(rows[0])), E_INVALIDARG);
  long x, y, w, h;
  EXPECT_EQ(accounts->accLocation(&x, &y, &w, &h, child_id(rows[0])), E_INVALIDARG);
  EXPECT_EQ(row_ids(), (std::vector<long>{rows[1], rows[2]}));
}

// Readers hear of a selection that moves: the event names the window's client
// object and the new row, whose name a reader asks for on hearing it. (The
// reader here hears out of context, after the event; one asking inside
// NotifyWinEvent is AnEventWaitsUntilTheStateIsFree's.)
TEST_F(AccessibleWin, AMovedSelectionIsAnnounced) {
  struct Heard {
    DWORD event;
    LONG id;
    std::string name;  // asked for on hearing the event
  };
  static std::vector<Heard> heard;
  static IAccessible* asked = nullptr;
  heard.clear();
  asked = root.get();
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_SELECTION, EVENT_OBJECT_SELECTION, nullptr,
      [](HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG id, DWORD, DWORD) {
        if (object == OBJID_CLIENT && window) heard.push_back({event, id, name_of(asked, id)});
      },
      0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  const std::vector<long> rows = row_ids();
  ASSERT_EQ(rows.size(), 3u);
  run_command(Command::SelectInSidebar, "a");
  test::wait_until(
      [&] {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        return !heard.empty();
      },
      5s);
  UnhookWinEvent(hook);
  std::vector<std::pair<DWORD, LONG>> events;
  for (const Heard& h : heard) events.emplace_back(h.event, h.id);
  EXPECT_THAT(events, ::testing::Contains(std::pair<DWORD, LONG>(EVENT_OBJECT_SELECTION, rows[0])));
  EXPECT_TRUE(
      std::any_of(heard.begin(), heard.end(), [&](const Heard& h) { return h.id == rows[0] && h.name == "Shop Hoa"; }));
}

// With the keyboard in the window, the object says what has the focus: the
// selected row, or the button Tab moved to.
TEST_F(AccessibleWin, TheFocusIsTheSelectedRowOrTheButtonTabReached) {
  SetForegroundWindow(three.main);
  SetFocus(three.main);
  if (GetFocus() != three.main) GTEST_SKIP() << "the window could not take the keyboard here";
  VARIANT focus;
  ASSERT_EQ(root->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, row_ids().at(1));
  borrow_state()->key_focus = {KeyFocus::Place::TopBar, Command::Settings};
  ASSERT_EQ(root->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, *button_named("Cài đặt"));
}

// A reader whose hook runs inside NotifyWinEvent (an in-process hook, which Wine
// does not run that way) asks the object at once, and the object needs the
// state: an event of a handler that holds the state waits for the message loop.
// No event is raised while the state is held; it comes once the loop's task runs.
TEST_F(AccessibleWin, AnEventWaitsUntilTheStateIsFree) {
  static std::vector<LONG> heard;
  heard.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_SELECTION, EVENT_OBJECT_SELECTION, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND, LONG object, LONG id, DWORD, DWORD) {
        if (object == OBJID_CLIENT) heard.push_back(id);
      },
      0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  // The events raised so far reach the hook; the loop's tasks stay queued.
  const auto hear = [] {
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  };
  run_ui_tasks();
  hear();
  heard.clear();
  const std::vector<long> rows = row_ids();
  {
    auto state = borrow_state();
    ASSERT_TRUE(state);
    state->config.selected = "a";
    repaint(*state);
    EXPECT_FALSE(state->untold_events.empty());
  }
  EXPECT_FALSE(borrow_state()->untold_events.empty());  // not raised as the state was let go
  hear();
  EXPECT_THAT(heard, ::testing::IsEmpty()) << "raised while the state was held";
  run_ui_tasks();
  EXPECT_TRUE(borrow_state()->untold_events.empty());
  EXPECT_TRUE(test::wait_until([&] { return hear(), !heard.empty(); }, 2s));
  EXPECT_THAT(heard, ::testing::Contains(rows.at(0)));
  UnhookWinEvent(hook);
}

// The quick switcher as a reader finds it through its own WM_GETOBJECT: the
// matches as a list, the query as editable text; a match's default action
// chooses it, as Enter would.
TEST_F(AccessibleWin, TheQuickSwitchersMatchesAreAListToChooseFrom) {
  register_quick_switcher_class(GetModuleHandleW(nullptr));
  open_quick_switcher(three.main);
  HWND popup = test::find_process_window(GetCurrentProcessId(), L"BrivanSwitcher");
  ASSERT_NE(popup, nullptr);
  com_ptr<IAccessible> switcher = test::client_object(popup);
  ASSERT_TRUE(switcher);
  std::vector<AccessibleChild> kids = accessible_children(switcher.get());
  ASSERT_EQ(kids.size(), 2u);
  com_ptr<IAccessible> matches = std::move(kids[0].object);
  ASSERT_TRUE(matches);
  EXPECT_EQ(accessible_role(switcher.get(), kids[1].id), ROLE_SYSTEM_TEXT);
  EXPECT_EQ(name_of(switcher.get(), kids[1].id), "Tìm tài khoản");

  std::vector<std::string> names;
  long kho = 0;
  for (const AccessibleChild& c : accessible_children(matches.get())) {
    names.push_back(name_of(matches.get(), c.id));
    if (names.back() == "Kho hàng") kho = c.id;
    EXPECT_EQ((accessible_state(matches.get(), c.id) & STATE_SYSTEM_SELECTED) != 0, names.back() == "Cá nhân");
  }
  EXPECT_THAT(names, ::testing::ElementsAre("Shop Hoa", "Cá nhân", "Kho hàng"));
  EXPECT_EQ(kho, row_ids().at(2));  // the same number as in the sidebar
  EXPECT_EQ(matches->accDoDefaultAction(child_id(kho)), S_OK);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(borrow_state()->config.selected, "c");
}

}  // namespace
}  // namespace brivan
