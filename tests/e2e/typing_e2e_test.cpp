// Typing goes to the account on screen: real clicks and keystrokes (SendInput)
// against a stand-in that keeps Chromium's rules for focus and keys, in both
// display modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

class TypingE2e : public ::testing::TestWithParam<bool> {
 protected:
  bool embedded() const { return GetParam(); }
  void SetUp() override {
    Config config = test::standin_config({"a", "b"});
    config.embed = embedded();
    config.accounts[0].name = "Kho hàng";
    config.accounts[1].name = "Bán lẻ";
    for (Account& a : config.accounts) a.autostart = true;
    config.selected = "a";
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
    pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
    ASSERT_TRUE(test::wait_until([&] { return test::count(brivan->log(), "Gắn cửa sổ") == 2; }));
    const auto pids = test::launched_pids(brivan->log());
    ASSERT_EQ(pids.size(), 2u);
    ASSERT_TRUE(test::wait_until([&] { return (zalo_a = test::zalo_window(pids[0])) != nullptr; }));
    ASSERT_TRUE(test::wait_until([&] { return (zalo_b = test::zalo_window(pids[1])) != nullptr; }));
    bring_brivan_forward();
    // Brivan in front hands the keyboard to the selected Zalo; each test starts
    // once it has (under Wine, a click that crosses an activation on its way
    // can leave the foreground to the desktop, which Windows does not).
    ASSERT_TRUE(test::wait_until([&] { return keyboard_in(zalo_a); }, 5s)) << where_the_keyboard_is();
  }
  // Brivan in front: its main window, or (attached) the selected Zalo over it.
  void bring_brivan_forward() {
    ASSERT_TRUE(test::wait_until([&] {
      SetForegroundWindow(main);
      return test::wait_until([&] { return brivan_in_front(); }, 500ms);
    }));
  }
  bool brivan_in_front() const {
    HWND front = GetForegroundWindow();
    return front == main || (!embedded() && GetWindow(front, GW_OWNER) == main);
  }
  // A point in the middle of the pane, where the selected account's Zalo is.
  POINT in_zalo() const {
    const RECT r = test::client_rect_on_screen(pane);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A real click where the account's Zalo window shows, once it is there (the
  // stand-in keeps an attached window above its owner within a poll, as Windows
  // keeps it at once), and the time a user takes before typing: until the
  // window has the keyboard.
  void click_into_zalo(HWND zalo) {
    ASSERT_TRUE(test::wait_until([&] { return WindowFromPoint(in_zalo()) == zalo; }));
    test::click_at(in_zalo());
    EXPECT_TRUE(test::wait_until([&] { return keyboard_in(zalo); }, 5s)) << where_the_keyboard_is();
  }
  std::string where_the_keyboard_is() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
    const auto name = [&](HWND w) -> std::string {
      if (!w) return "nobody";
      if (w == main) return "Brivan";
      if (w == zalo_a) return "a";
      if (w == zalo_b) return "b";
      wchar_t cls[64] = L"";
      GetClassNameW(w, cls, 64);
      return from_wide(cls);
    };
    return "front: " + name(GetForegroundWindow()) + ", focus: " + name(info.hwndFocus) +
           ", under the pane's middle: " + name(WindowFromPoint(in_zalo()));
  }
  // Whether the keyboard goes to the window: it has the focus inside Brivan's
  // window, or (attached) it is in front.
  bool keyboard_in(HWND zalo) const {
    if (!embedded()) return GetForegroundWindow() == zalo;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) && info.hwndFocus == zalo;
  }
  std::string page(const char* id, const char* key) { return test::standin_page(local.path(), id)[key]; }
  // Types the text and waits until the account's page has it.
  bool typing_reaches(const char* id, const std::wstring& text) {
    const std::string before = page(id, "typed");
    test::type_text(text);
    return test::wait_until([&] { return page(id, "typed") == before + from_wide(text); }, 5s);
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr;
  HWND pane = nullptr;
  HWND zalo_a = nullptr;
  HWND zalo_b = nullptr;
};

// A click into the selected account's Zalo leaves the keyboard there: the text
// reaches its page, none reaches the other account's, and with the window
// embedded the input method (Telex) can compose.
TEST_P(TypingE2e, AClickIntoZaloLeavesTheKeyboardThere) {
  click_into_zalo(zalo_a);
  EXPECT_TRUE(test::wait_until([&] { return page("a", "page") == "focused"; }, 5s));
  EXPECT_TRUE(typing_reaches("a", L"chào"))
      << "typed=" << page("a", "typed") << " dropped=" << page("a", "dropped") << " b typed=" << page("b", "typed");
  EXPECT_EQ(page("b", "typed"), "");
  if (embedded()) EXPECT_EQ(page("a", "ime"), "yes");
}

// Another program is in front, and the user clicks straight into the selected
// Zalo: Brivan comes forward and the keyboard stays in Zalo, where the input
// method composes.
TEST_P(TypingE2e, AClickFromAnotherProgramIntoZaloLeavesTheKeyboardThere) {
  HWND other = CreateWindowExW(0, L"STATIC", L"khác", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_TRUE(test::wait_until([&] {
    SetForegroundWindow(other);
    return GetForegroundWindow() == other;
  }));
  click_into_zalo(zalo_a);
  EXPECT_TRUE(typing_reaches("a", L"xin")) << "typed=" << page("a", "typed") << " dropped=" << page("a", "dropped");
  if (embedded()) EXPECT_EQ(page("a", "ime"), "yes");
  DestroyWindow(other);
}

// Each way of moving between the accounts and away from Brivan and back, one
// after the other, leaves the keyboard in the Zalo on screen: what is typed
// next reaches that account's page, and nothing reaches the other one's, whose
// page (in the embedded mode) still has the focus it was clicked into.
TEST_P(TypingE2e, EveryWayBackToAnAccountLeavesTheKeyboardInItsZalo) {
  const auto row = [&](int index) {
    POINT at{120, 90 + 56 * index + 26};
    ClientToScreen(main, &at);
    return at;
  };
  // Keys Brivan takes as hot keys while it is in front, pressed again until
  // they act (it takes them a moment after it comes forward).
  const auto keys_until = [&](std::initializer_list<WORD> keys, HWND zalo) {
    return test::wait_until([&] {
      test::press_keys(keys);
      return test::wait_until([&] { return keyboard_in(zalo); }, 2s);
    });
  };
  HWND other = CreateWindowExW(0, L"STATIC", L"khác", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* account;
  };
  const Step steps[] = {
      {"a click into a's Zalo", [&] { click_into_zalo(zalo_a); }, "a"},
      {"a click on b's row, then into its Zalo",
       [&] {
         test::click_at(row(1));
         click_into_zalo(zalo_b);
       },
       "b"},
      {"Ctrl+1",
       [&] {
         EXPECT_TRUE(keys_until({VK_CONTROL, '1'}, zalo_a));
       },
       "a"},
      {"Ctrl+2 and Ctrl+1",
       [&] {
         EXPECT_TRUE(keys_until({VK_CONTROL, '2'}, zalo_b));
         EXPECT_TRUE(keys_until({VK_CONTROL, '1'}, zalo_a));
       },
       "a"},
      {"the quick switcher",
       [&] {
         HWND popup = nullptr;
         ASSERT_TRUE(test::wait_until([&] {
           test::press_keys({VK_CONTROL, 'K'});
           return test::wait_until(
               [&] {
                 popup = test::find_process_window(brivan->process().pid(), L"BrivanSwitcher");
                 return popup && GetForegroundWindow() == popup;
               },
               2s);
         }));
         test::type_text(L"bán");
         test::press_keys({VK_RETURN});
       },
       "b"},
      {"another program in front, then Brivan again",
       [&] {
         ASSERT_TRUE(test::wait_until([&] {
           SetForegroundWindow(other);
           return GetForegroundWindow() == other;
         }));
         bring_brivan_forward();
       },
       "b"},
      {"\"Khởi động lại\", then a click into the new Zalo",
       [&] {
         // The top bar's "Khởi động lại", third button from the right.
         RECT client{};
         GetClientRect(main, &client);
         POINT restart{client.right - 240, 28};
         ClientToScreen(main, &restart);
         test::click_at(restart);
         std::vector<DWORD> pids;
         ASSERT_TRUE(test::wait_until([&] { return (pids = test::launched_pids(brivan->log())).size() == 3; }))
             << brivan->log();
         ASSERT_TRUE(test::wait_until([&] { return test::count(brivan->log(), "Gắn cửa sổ") == 3; }));
         ASSERT_TRUE(test::wait_until([&] { return (zalo_b = test::zalo_window(pids[2])) != nullptr; }));
         click_into_zalo(zalo_b);
         // The new Zalo's page starts with nothing typed.
         ASSERT_TRUE(test::wait_until([&] { return page("b", "typed").empty() && page("b", "page") == "focused"; }));
       },
       "b"},
      {"closed to the tray, then opened from it",
       [&] {
         PostMessageW(main, WM_CLOSE, 0, 0);
         ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }));
         PostMessageW(main, WM_APP + 10, MAKEWPARAM(200, 200), MAKELPARAM(WM_USER, 1));  // NIN_SELECT
       },
       "b"},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const bool to_a = std::string(step.account) == "a";
    HWND zalo = to_a ? zalo_a : zalo_b;
    ASSERT_TRUE(test::wait_until([&] { return keyboard_in(zalo); }, 5s)) << where_the_keyboard_is();
    const char* other_id = to_a ? "b" : "a";
    const std::string others = page(other_id, "typed");
    const std::wstring text = L"t" + std::to_wstring(++n);
    EXPECT_TRUE(typing_reaches(step.account, text))
        << "typed=" << page(step.account, "typed") << " dropped=" << page(step.account, "dropped");
    EXPECT_EQ(page(other_id, "typed"), others);
  }
  DestroyWindow(other);
}

// Another account's Zalo shows itself and takes the foreground after it was
// hosted, as an Electron program's show() and focus() after its start do: the
// account on screen keeps the keyboard, and Brivan stays on it.
TEST_P(TypingE2e, AZaloThatShowsItselfLateLeavesTheKeyboardWhereItWas) {
  click_into_zalo(zalo_a);
  test::write_standin_script(local.path(), "b", "window Zalo\nlate-show 300\n");
  ASSERT_TRUE(test::wait_until(
      [&] { return test::read_text(test::profile_of(local.path(), "b") / L"standin-lateshow.txt") == "done\n"; }));
  // The time a user takes to notice nothing happened, and type on.
  Sleep(1000);
  EXPECT_TRUE(keyboard_in(zalo_a)) << where_the_keyboard_is();
  EXPECT_EQ(test::saved_selection(local.path()), "a");
  EXPECT_TRUE(typing_reaches("a", L"vẫn")) << "typed=" << page("a", "typed") << " dropped=" << page("a", "dropped");
  EXPECT_EQ(page("b", "typed"), "");
}

INSTANTIATE_TEST_SUITE_P(BothModes, TypingE2e, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Embedded" : "Attached"; });

}  // namespace
}  // namespace brivan
