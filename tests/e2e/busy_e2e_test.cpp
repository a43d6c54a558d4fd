// A real Zalo is a Chromium program whose UI thread is often busy for hundreds of
// milliseconds, at times for seconds. With a stand-in busy 3 s in every 4 and
// one busy 400 ms every second, Brivan goes on answering, taking clicks and
// changing size, and counts them as answering; a stand-in that hangs for good is
// counted as not responding, once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "harness/harness_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

class BusyZalos : public ::testing::TestWithParam<bool> {};

TEST_P(BusyZalos, NeverHoldBrivanUpAndOnlyAHungOneIsNotResponding) {
  test::TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  config.selected = "a";
  config.embed = GetParam();
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a", "window Zalo\nbusyloop 3000 4000\n");
  test::write_standin_script(local.path(), "b", "window Zalo\nbusyloop 400 1000\n");
  // Hung for good once its window has been taken into the pane.
  test::write_standin_script(local.path(), "c", "window Zalo\nsleep 5000\nhang\n");
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 3; })) << brivan.log();
  const RECT frame = test::window_rect(main);

  // For 12 s: a message sent to Brivan is answered, and a click on a row selects
  // it (its highlight shows), time after time, while the main window changes
  // size (done by Brivan's own thread, as the sizing loop would).
  std::chrono::steady_clock::duration slowest_answer{}, slowest_click{};
  int clicks = 0;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 12s) {
    const auto sent = std::chrono::steady_clock::now();
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result), 0);
    slowest_answer = std::max(slowest_answer, std::chrono::steady_clock::now() - sent);

    const int grow = 40 * (clicks % 3);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    const int row = ++clicks % 2;  // a and b, the busy ones, in turn
    const auto clicked = std::chrono::steady_clock::now();
    test::click_sidebar_row(main, row);
    ASSERT_TRUE(test::wait_until([&] { return test::sidebar_row_selected(main, row); }, 2s))
        << "click " << clicks << " was not handled within 2 s";
    slowest_click = std::max(slowest_click, std::chrono::steady_clock::now() - clicked);
    std::this_thread::sleep_for(100ms);
  }
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  std::printf(
      "busy Zalos (%s): %d clicks; slowest answer to a sent message %lld ms, slowest click to its highlight %lld ms\n",
      GetParam() ? "embedded" : "attached", clicks,
      static_cast<long long>(duration_cast<milliseconds>(slowest_answer).count()),
      static_cast<long long>(duration_cast<milliseconds>(slowest_click).count()));

  const std::string log = brivan.log();
  EXPECT_EQ(test::count(log, "a: Zalo không phản hồi"), 0u) << log;
  EXPECT_EQ(test::count(log, "b: Zalo không phản hồi"), 0u) << log;
  EXPECT_EQ(test::count(log, "c: Zalo không phản hồi"), 1u) << log;
  EXPECT_EQ(brivan.close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, BusyZalos, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Embedded" : "Attached"; });

// An account whose Zalo opens (minimised, as Windows starts it) while the
// selected account's Zalo, which has the keyboard, has stopped answering: Brivan
// takes the new window in and goes on answering, and the hung one is counted as
// not responding.
TEST(BusyE2e, AnAccountOpeningBesideAHungZaloLeavesBrivanAnswering) {
  test::TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a", "window Zalo\nsleep 1500\nhang\n");
  test::write_standin_script(local.path(), "b", "sleep 3000\nwindow Zalo\n");
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 2; }, 10s)) << brivan.log();
  for (int click = 1; click <= 4; ++click) {
    const int row = click % 2;
    test::click_sidebar_row(main, row);
    ASSERT_TRUE(test::wait_until([&] { return test::sidebar_row_selected(main, row); }, 2s))
        << "click " << click << " was not handled within 2 s\n"
        << brivan.log();
  }
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "a: Zalo không phản hồi") == 1; }, 10s))
      << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

// A Zalo that starts hidden and hangs: after 20 s the pane offers "Gắn lại cửa
// sổ", and pressing it leaves Brivan answering; the window is never taken while
// it does not answer.
TEST(BusyE2e, ReattachingAHiddenHungZaloLeavesBrivanAnswering) {
  test::TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a", "hiddenwindow Zalo đang ẩn\nhang\n");
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Nhúng xong") == 1; })) << brivan.log();

  // The pane's primary button, the first of its two, left of the pane's middle.
  const RECT pane_client = test::client_rect_on_screen(pane);
  const int x = (pane_client.right - pane_client.left) / 2 - 30;
  std::optional<int> button_y;
  ASSERT_TRUE(test::wait_until(
      [&] {
        for (int y = 0; y < pane_client.bottom - pane_client.top && !button_y; y += 4) {
          if (test::screen_pixel(pane, x, y) == RGB(0x4F, 0x46, 0xE5)) button_y = y + 6;
        }
        return button_y.has_value();
      },
      40s));
  PostMessageW(pane, WM_MOUSEMOVE, 0, MAKELPARAM(x, *button_y));
  PostMessageW(pane, WM_LBUTTONUP, 0, MAKELPARAM(x, *button_y));

  // Clicks on the rows, b and a in turn, each shown by its highlight.
  std::chrono::steady_clock::duration slowest{};
  for (int click = 1; click <= 8; ++click) {
    const int row = click % 2;
    const auto clicked = std::chrono::steady_clock::now();
    test::click_sidebar_row(main, row);
    ASSERT_TRUE(test::wait_until([&] { return test::sidebar_row_selected(main, row); }, 2s))
        << "click " << click << " was not handled within 2 s\n"
        << brivan.log();
    slowest = std::max(slowest, std::chrono::steady_clock::now() - clicked);
    std::this_thread::sleep_for(300ms);
  }
  std::printf("reattaching a hidden hung Zalo: slowest click to its highlight %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
  EXPECT_EQ(test::count(brivan.log(), "title='Zalo đang ẩn'"), 0u) << brivan.log();
  // Never taken: still a top-level window of its own, owned by nobody.
  HWND hung = FindWindowExW(nullptr, nullptr, L"Chrome_WidgetWin_1", L"Zalo đang ẩn");
  ASSERT_NE(hung, nullptr) << "the hung window is no longer a top-level window";
  EXPECT_EQ(GetWindow(hung, GW_OWNER), nullptr);
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
