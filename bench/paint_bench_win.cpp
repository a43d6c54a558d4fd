// The time to paint Brivan's main window with 10 and with 200 accounts, in one run
// under Wine. Only the rows in view are drawn, so the two should be close.
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;

double median_paint_ms(int accounts, int runs) {
  TempDir local;
  Config config;
  for (int i = 0; i < accounts; ++i) {
    Account a{"acc" + std::to_string(i), "Tài khoản số " + std::to_string(i)};
    a.autostart = false;
    config.accounts.push_back(a);
  }
  write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    // UpdateWindow sends WM_PAINT and returns when the paint is done.
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
    QueryPerformanceCounter(&end);
    times.push_back(double(end.QuadPart - start.QuadPart) * 1000 / double(frequency.QuadPart));
  }
  brivan.close();
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const double ten = median_paint_ms(10, 51);
  const double two_hundred = median_paint_ms(200, 51);
  std::printf("paint of the main window under Wine, median of 51:\n");
  std::printf("  10 accounts:  %7.2f ms\n", ten);
  std::printf("  200 accounts: %7.2f ms\n", two_hundred);
  std::printf("  ratio 200/10: %7.2f\n", two_hundred / ten);
  return 0;
}
