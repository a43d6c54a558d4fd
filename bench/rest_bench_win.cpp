// What resting gives back: ten stand-ins holding 300 MB each, seven of them
// allowed to rest after 60 of the bench's short minutes out of view. It prints
// the stand-ins' private memory together before and after the seven rest, and
// their ratio; then the time from a click on a resting account's row to its
// Zalo window taken in again, for three of them, and their median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "harness/harness_win.h"
#include "process_memory_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 10, kFirstResting = 3;

}  // namespace

int main() {
  TempDir local;
  Config config = standin_config({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
  config.selected = "a0";
  for (int i = kFirstResting; i < kAccounts; ++i) {
    config.accounts[i].rest_after_minutes = 60;
    config.accounts[i].check_every_minutes = kMaxRestMinutes;  // no check-in meanwhile
  }
  write_config(local.path(), config);
  for (const Account& a : config.accounts) write_standin_script(local.path(), a.id, "window Zalo\nhold 300\n");
  // A minute of 400 ms: the seven rest 24 s after they open, once all ten run.
  Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_MINUTE_MS", L"400"}});
  HWND main = brivan.wait_for_shown_main_window();
  if (!main || !wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") == kAccounts; }, 40s)) {
    std::printf("the accounts did not open\n");
    return 1;
  }
  std::this_thread::sleep_for(2s);  // each has touched what it holds
  const double before = private_mb_of_all("Zalo.exe");
  const int resting = kAccounts - kFirstResting;
  if (!wait_until([&] { return count(brivan.log(), "phút không dùng") == static_cast<std::size_t>(resting); }, 60s) ||
      !wait_until([&] { return count(brivan.log(), "Đã tắt phiên") == static_cast<std::size_t>(resting); }, 20s)) {
    std::printf("the accounts did not rest\n");
    return 1;
  }
  std::this_thread::sleep_for(1s);
  const double after = private_mb_of_all("Zalo.exe");
  std::printf(
      "%d accounts holding 300 MB each, %d of them resting: stand-ins' private memory %.0f MB before, %.0f MB "
      "after, ratio %.2f\n",
      kAccounts, resting, before, after, before > 0 ? after / before : 0.0);

  std::vector<double> opens;
  for (int row : {4, 5, 6}) {
    const std::size_t adopted = count(brivan.log(), "Gắn cửa sổ");
    const auto clicked = Clock::now();
    click_sidebar_row(main, row);
    if (!wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") > adopted; }, 20s, 5ms)) {
      std::printf("a resting account did not open\n");
      return 1;
    }
    opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
  }
  std::sort(opens.begin(), opens.end());
  std::printf("A click on a resting account's row to its Zalo window taken in: median %.0f ms (%.0f, %.0f, %.0f)\n",
              opens[1], opens[0], opens[1], opens[2]);
  brivan.close();
  return 0;
}
