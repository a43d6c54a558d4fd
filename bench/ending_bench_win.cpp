// What stopping an account costs now that Zalo is given the time to save: the
// time from a click on "Tắt" to the account's ending (its row reads "Đã tắt"),
// for a stand-in that saves and ends when told the session ends and for one
// that ignores it and is ended after 5 seconds. Median of five runs each.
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

}  // namespace

int main() {
  const double saves = median_of_five("window Zalo\n");
  const double ignores = median_of_five("window Zalo\nignore-endsession\n");
  std::printf("From \"Tắt\" to the account's ending, median of five runs:\n");
  std::printf("  a Zalo that saves and ends when told:  %7.0f ms\n", saves);
  std::printf("  a Zalo that ignores it (ended at 5 s): %7.0f ms\n", ignores);
  std::printf("  ratio: %.2f\n", ignores / saves);
  return 0;
}
