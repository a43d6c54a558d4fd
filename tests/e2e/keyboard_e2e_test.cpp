// The account shortcuts with real keystrokes (SendInput), with Brivan in front
// and with another window in front.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "harness/harness_win.h"
#include "state/config_saving.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

constexpr COLORREF kSelectedRow = RGB(0xEE, 0xF0, 0xFF);

void pump_for(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::this_thread::sleep_for(20ms);
  }
}

// Keys the other window received, to show that Brivan took none of them.
std::vector<WPARAM> other_window_keys;

LRESULT CALLBACK other_window_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN) other_window_keys.push_back(wp);
  return DefWindowProcW(w, m, wp, lp);
}

// Whether this test program could take the key as its own hot key at once; it
// lets it go again. False while Brivan, or anybody else, holds it.
bool key_is_free(UINT modifiers, UINT key) {
  if (!RegisterHotKey(nullptr, 0x7000, modifiers, key)) return false;
  UnregisterHotKey(nullptr, 0x7000);
  return true;
}

HWND create_other_window() {
  WNDCLASSW c{};
  c.lpfnWndProc = other_window_proc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"OtherProgram";
  RegisterClassW(&c);
  return CreateWindowExW(0, L"OtherProgram", L"Khác", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                         nullptr, c.hInstance, nullptr);
}

void bring_forward(HWND window) {
  ASSERT_TRUE(test::wait_until([&] {
    SetForegroundWindow(window);
    pump_for(50ms);
    return GetForegroundWindow() == window;
  }));
}

class KeyboardE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    Config config = test::standin_config({"kho", "banhang", "canhan"});
    config.embed = embedded();
    const char* names[] = {"Kho Đà Nẵng", "Bán hàng", "Cá nhân"};
    for (std::size_t i = 0; i < config.accounts.size(); ++i) {
      config.accounts[i].autostart = i == 0 && first_account_runs();
      config.accounts[i].name = names[i];
    }
    config.selected = "kho";
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
  }
  virtual bool first_account_runs() const { return false; }
  virtual bool embedded() const { return true; }
  void bring_brivan_forward() {
    ASSERT_TRUE(test::wait_until([&] {
      SetForegroundWindow(main);
      return GetForegroundWindow() == main;
    }));
  }
  // Brivan takes its shortcuts when it comes to the front, a moment after: the
  // keys are pressed again until their effect shows (they change nothing twice).
  bool press_until(std::initializer_list<WORD> keys, const std::function<bool()>& effect) {
    return test::wait_until([&] {
      test::press_keys(keys);
      return test::wait_until(effect, 2s);
    });
  }
  // Ctrl+K until the quick switcher is in front; null when it never comes.
  HWND open_switcher() {
    HWND popup = nullptr;
    bring_brivan_forward();
    const bool shown = press_until({VK_CONTROL, 'K'}, [&] {
      popup = test::find_process_window(brivan->process().pid(), L"BrivanSwitcher");
      return popup && IsWindowVisible(popup) && GetForegroundWindow() == popup;
    });
    return shown ? popup : nullptr;
  }
  std::optional<std::string> selected() { return test::saved_selection(local.path()); }
  bool becomes_selected(const char* id) {
    return test::wait_until([&] { return selected() == std::optional<std::string>(id); }, 5s);
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr;
};

TEST_F(KeyboardE2e, CtrlNumbersAndCtrlTabSelectAccountsWithBrivanInFront) {
  bring_brivan_forward();
  EXPECT_TRUE(press_until({VK_CONTROL, '2'}, [&] { return selected() == std::optional<std::string>("banhang"); }));
  test::press_keys({VK_CONTROL, '3'});
  EXPECT_TRUE(becomes_selected("canhan"));
  test::press_keys({VK_CONTROL, VK_TAB});  // from the last round to the first
  EXPECT_TRUE(becomes_selected("kho"));
  test::press_keys({VK_CONTROL, VK_SHIFT, VK_TAB});
  EXPECT_TRUE(becomes_selected("canhan"));
}

TEST_F(KeyboardE2e, CtrlKThenTypingAndEnterSelectsTheMatch) {
  HWND popup = open_switcher();
  ASSERT_NE(popup, nullptr);
  for (WORD k : {'B', 'A', 'N'}) test::press_keys({k});
  pump_for(300ms);
  // The choice applies at once, as a shortcut's does: the row shows it within a
  // second (seconds would be a fault), and config.json follows with the save
  // delay every change has.
  const auto entered = std::chrono::steady_clock::now();
  test::press_keys({VK_RETURN});
  EXPECT_TRUE(test::wait_until([&] { return test::screen_pixel(main, 15, 90 + 56 + 28) == kSelectedRow; }, 1s));
  EXPECT_TRUE(becomes_selected("banhang"));
  const auto saved_after = std::chrono::steady_clock::now() - entered;
  EXPECT_LT(saved_after, kSaveDelay + 1s)
      << std::chrono::duration_cast<std::chrono::milliseconds>(saved_after).count() << " ms";
  EXPECT_TRUE(test::wait_until([&] { return !IsWindow(popup); }));
}

// Backspace edits the query, Escape and a click outside close the switcher
// without a choice, and Enter on a stopped account selects and opens it.
TEST_F(KeyboardE2e, TheQuickSwitcherEditsClosesAndOpensAStoppedAccount) {
  const auto closed = [&](HWND popup) {
    return test::wait_until([&] { return !IsWindow(popup) || !IsWindowVisible(popup); });
  };

  HWND popup = open_switcher();
  ASSERT_NE(popup, nullptr);
  test::press_keys({VK_ESCAPE});
  EXPECT_TRUE(closed(popup));

  popup = open_switcher();
  ASSERT_NE(popup, nullptr);
  // A real click on the main window, in the pane's lower right corner.
  RECT pane{};
  GetWindowRect(main, &pane);
  SetCursorPos(pane.right - 30, pane.bottom - 30);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  EXPECT_TRUE(closed(popup));
  EXPECT_EQ(selected(), std::optional<std::string>("kho"));  // neither closing chose anything

  popup = open_switcher();
  ASSERT_NE(popup, nullptr);
  // "banx" matches nothing; one Backspace leaves "ban", "Bán hàng" alone.
  for (WORD k : {'B', 'A', 'N', 'X'}) test::press_keys({k});
  test::press_keys({VK_BACK});
  pump_for(300ms);
  test::press_keys({VK_RETURN});
  EXPECT_TRUE(becomes_selected("banhang"));
  EXPECT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 1; })) << brivan->log();
  EXPECT_TRUE(brivan->wait_for_log("profiles\\banhang"));
}

// With every account stopped the main window keeps the focus: the arrows walk
// the sidebar without starting anything, and Enter opens the selected account.
TEST_F(KeyboardE2e, TheSidebarWalksByArrowsAndEnterOpensTheSelectedAccount) {
  bring_brivan_forward();
  test::press_keys({VK_DOWN});
  test::press_keys({VK_DOWN});
  EXPECT_TRUE(becomes_selected("canhan"));
  // The last stays the last: Up from there reaches the middle row, which it
  // would not from a Down that wrapped round to the first.
  test::press_keys({VK_DOWN});
  test::press_keys({VK_UP});
  EXPECT_TRUE(becomes_selected("banhang"));
  test::press_keys({VK_HOME});
  EXPECT_TRUE(becomes_selected("kho"));
  EXPECT_TRUE(test::launched_pids(brivan->log()).empty());
  test::press_keys({VK_END});
  EXPECT_TRUE(becomes_selected("canhan"));
  test::press_keys({VK_RETURN});
  EXPECT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 1; }));
}

// Tab takes the keyboard from the sidebar to the top bar's buttons, left to
// right, Shift+Tab back, and Space presses the button it is on: "Mở Zalo" of the
// selected, stopped account.
TEST_F(KeyboardE2e, TabReachesTheTopBarsButtonsAndSpacePressesThem) {
  bring_brivan_forward();
  test::press_keys({VK_TAB});  // "Mở Zalo"
  test::press_keys({VK_TAB});  // "Cài đặt"
  test::press_keys({VK_SHIFT, VK_TAB});
  test::press_keys({VK_SPACE});
  EXPECT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 1; })) << brivan->log();
  EXPECT_EQ(selected(), std::optional<std::string>("kho"));
}

// The sidebar's own keys on the selected account: Delete asks about deleting it
// (answered No, nothing goes), F2 opens the rename dialog with its name, and
// Shift+F10 and the menu key open its menu.
TEST_F(KeyboardE2e, DeleteF2AndTheMenuKeysActOnTheSelectedAccount) {
  const DWORD pid = brivan->process().pid();
  const auto shown = [&](const wchar_t* window_class) {
    HWND found = nullptr;
    return test::wait_until([&] { return (found = test::find_process_window(pid, window_class, true)) != nullptr; })
               ? found
               : nullptr;
  };
  const auto gone = [&](const wchar_t* window_class) {
    return test::wait_until(
        [&] { return !test::find_process_window(pid, window_class, true) && IsWindowEnabled(main); });
  };
  bring_brivan_forward();
  test::press_keys({VK_DOWN});
  ASSERT_TRUE(becomes_selected("banhang"));

  test::press_keys({VK_DELETE});
  HWND box = shown(L"#32770");
  ASSERT_NE(box, nullptr);
  std::string text;
  EXPECT_TRUE(test::wait_until([&] { return (text = test::window_texts(box)).find("Bán hàng") != std::string::npos; }))
      << text;
  EXPECT_THAT(text, ::testing::HasSubstr("Xóa tài khoản \"Bán hàng\""));
  PostMessageW(box, WM_COMMAND, IDNO, 0);
  ASSERT_TRUE(gone(L"#32770"));
  const auto config = test::saved_config(local.path());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->accounts.size(), 3u);

  bring_brivan_forward();
  test::press_keys({VK_F2});
  HWND dialog = shown(L"BrivanDialog");
  ASSERT_NE(dialog, nullptr);
  HWND name = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  EXPECT_TRUE(test::wait_until([&] {
    wchar_t written[64] = {};
    SendMessageW(name, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(written));
    return std::wstring(written) == L"Bán hàng";
  }));
  PostMessageW(name, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(gone(L"BrivanDialog"));

  for (const bool shift_f10 : {true, false}) {
    SCOPED_TRACE(shift_f10 ? "Shift+F10" : "the menu key");
    bring_brivan_forward();
    shift_f10 ? test::press_keys({VK_SHIFT, VK_F10}) : test::press_keys({VK_APPS});
    HWND menu = shown(L"#32768");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::wait_for_menu_tracking(menu));
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(gone(L"#32768"));
  }
}

TEST_F(KeyboardE2e, WithAnotherWindowInFrontTheKeysAreNotBrivans) {
  bring_brivan_forward();
  // Brivan holds its shortcuts: Ctrl+2 selects the second account.
  ASSERT_TRUE(press_until({VK_CONTROL, '2'}, [&] { return selected() == std::optional<std::string>("banhang"); }));
  HWND other = create_other_window();
  bring_forward(other);
  // Brivan lets its shortcuts go once it is no longer in front.
  ASSERT_TRUE(test::wait_until([] {
    return key_is_free(MOD_CONTROL, '1') && key_is_free(MOD_CONTROL, VK_TAB) && key_is_free(MOD_CONTROL, 'K');
  }));
  other_window_keys.clear();
  test::press_keys({VK_CONTROL, '1'});
  test::press_keys({VK_CONTROL, VK_TAB});
  test::press_keys({VK_CONTROL, 'K'});
  // Every key reaches the other window, so none was Brivan's.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (other_window_keys.size() < 3 && std::chrono::steady_clock::now() < deadline) pump_for(50ms);
  EXPECT_EQ(selected(), "banhang");
  EXPECT_EQ(test::find_process_window(brivan->process().pid(), L"BrivanSwitcher"), nullptr);
  EXPECT_THAT(other_window_keys, ::testing::IsSupersetOf({WPARAM{'1'}, WPARAM{VK_TAB}, WPARAM{'K'}}));
  DestroyWindow(other);
}

// A key another program holds stays with it, is logged once, and the other
// shortcuts still work.
TEST_F(KeyboardE2e, AKeyAnotherProgramHoldsIsLoggedAndTheOthersWork) {
  HWND other = create_other_window();
  bring_forward(other);
  ASSERT_TRUE(test::wait_until([&] { return RegisterHotKey(nullptr, 1, MOD_CONTROL, 'K'); }));
  bring_brivan_forward();
  EXPECT_TRUE(brivan->wait_for_log("Phím tắt Ctrl+K đang được chương trình khác dùng"));
  test::press_keys({VK_CONTROL, '2'});
  EXPECT_TRUE(becomes_selected("banhang"));
  bring_forward(other);
  bring_brivan_forward();
  EXPECT_TRUE(press_until({VK_CONTROL, '3'}, [&] { return selected() == std::optional<std::string>("canhan"); }));
  EXPECT_EQ(test::count(brivan->log(), "Phím tắt Ctrl+K đang được"), 1u);
  DestroyWindow(other);
  UnregisterHotKey(nullptr, 1);
}

class KeyboardAttachedE2e : public KeyboardE2e {
 protected:
  bool first_account_runs() const override { return true; }
  bool embedded() const override { return false; }
};

// With the attached Zalo window in front, Brivan's own window gets no word when
// another program takes the front: the keys follow the foreground all the same.
TEST_F(KeyboardAttachedE2e, TheKeysFollowTheForegroundFromTheAttachedZaloWindowToAnotherProgram) {
  ASSERT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 1; }));
  HWND zalo = nullptr;
  ASSERT_TRUE(test::wait_until([&] {
    zalo = test::zalo_window(test::launched_pids(brivan->log())[0]);
    return zalo && GetWindow(zalo, GW_OWNER) == main;
  }));
  bring_forward(zalo);
  ASSERT_TRUE(test::wait_until([&] { return !key_is_free(MOD_CONTROL, '2'); }));
  HWND other = create_other_window();
  bring_forward(other);
  EXPECT_TRUE(test::wait_until([&] { return key_is_free(MOD_CONTROL, '2'); }));
  DestroyWindow(other);
}

class KeyboardInZaloE2e : public KeyboardE2e {
 protected:
  bool first_account_runs() const override { return true; }
};

// The embedded Zalo window has the keyboard focus, so its keys go to Zalo's
// thread: the shortcut still switches.
TEST_F(KeyboardInZaloE2e, TheShortcutsWorkWhileTheEmbeddedZaloWindowHasTheFocus) {
  ASSERT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 1; }));
  HWND zalo = nullptr;
  ASSERT_TRUE(test::wait_until([&] {
    zalo = test::zalo_window(test::launched_pids(brivan->log())[0]);
    return zalo && GetParent(zalo) != nullptr;
  }));
  bring_brivan_forward();
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(test::wait_until(
      [&] { return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) && info.hwndFocus == zalo; }));
  EXPECT_TRUE(press_until({VK_CONTROL, '2'}, [&] { return selected() == std::optional<std::string>("banhang"); }));
}

}  // namespace
}  // namespace brivan
