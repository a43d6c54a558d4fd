// What stopping an account costs now that Zalo is given the time to save: the
// time from a click on "Tắt" to the account's ending (its row reads "Đã tắt"),
// for a stand-in that saves and ends when told the session ends and for one
// that ignores it and is ended after 5 seconds, median of five runs each; and
// quitting with 10 accounts, one of them ignoring it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using Clock = std::chrono::steady_clock;

// Milliseconds from the click to the log's line of the ending.
double one_stop(const char* script) {
  TempDir local;
  Config config = standin_config({"a"});
  config.selected = "a";
  write_config(local.path(), config);
  write_standin_script(local.path(), "a", script);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  if (!main || !wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") == 1; })) return -1;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // The top bar's "Tắt", second button from the right.
  RECT client{};
  GetClientRect(main, &client);
  const LPARAM at = MAKELPARAM(client.right - 140, 28);
  const auto clicked = Clock::now();
  PostMessageW(main, WM_MOUSEMOVE, 0, at);
  PostMessageW(main, WM_LBUTTONUP, 0, at);
  if (!wait_until([&] { return count(brivan.log(), "Đã tắt phiên a") == 1; }, std::chrono::seconds(15),
                  std::chrono::milliseconds(5))) {
    return -1;
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - clicked).count();
  brivan.close();
  return ms;
}

double median_of_five(const char* script) {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(one_stop(script));
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

// Milliseconds Brivan takes to quit as a user quits it (the tray menu and the
// question included) with 10 running accounts, one of whose Zalo ignores the
// ending and is ended after 5 seconds.
double quit_with_ten() {
  TempDir local;
  std::vector<const char*> ids = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"};
  Config config = standin_config({});
  for (const char* id : ids) config.accounts.push_back({id, id});
  for (Account& a : config.accounts) a.autostart = true;
  write_config(local.path(), config);
  write_standin_script(local.path(), "a9", "window Zalo\nignore-endsession\n");
  Brivan brivan(local.path());
  if (!brivan.wait_for_shown_main_window() ||
      !wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") == ids.size(); }, std::chrono::seconds(60))) {
    return -1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto asked = Clock::now();
  if (brivan.close() != 0u) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
}

}  // namespace

int main() {
  const double saves = median_of_five("window Zalo\n");
  const double ignores = median_of_five("window Zalo\nignore-endsession\n");
  std::printf("From \"Tắt\" to the account's ending, median of five runs:\n");
  std::printf("  a Zalo that saves and ends when told:  %7.0f ms\n", saves);
  std::printf("  a Zalo that ignores it (ended at 5 s): %7.0f ms\n", ignores);
  std::printf("  ratio: %.2f\n", ignores / saves);
  std::printf("Quitting with 10 accounts, one ignoring the ending (the tray menu and the question included): %.0f ms\n",
              quit_with_ten());
  return 0;
}
