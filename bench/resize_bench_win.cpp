// The cost of resizing the main window by hand with many embedded Zalo windows:
// 50 size steps between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, as the system's
// sizing loop sends them, with 10 stand-in sessions and with 1, median of five
// runs each. The same steps without the sizing loop's messages show what each
// step cost when every parked window followed it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 50;
constexpr int kRuns = 5;

// Milliseconds for the 50 steps; each SetWindowPos from this process returns once
// Brivan has handled the resize.
double resize_steps(HWND main, bool sizing_loop) {
  RECT r;
  GetWindowRect(main, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const auto start = Clock::now();
  if (sizing_loop) SendMessageW(main, WM_ENTERSIZEMOVE, 0, 0);
  for (int i = 1; i <= kSteps; ++i) {
    const int d = (i % 10) * 8;
    SetWindowPos(main, nullptr, 0, 0, w + d, h + d, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (sizing_loop) SendMessageW(main, WM_EXITSIZEMOVE, 0, 0);
  SetWindowPos(main, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
  double with_loop, without_loop;
};

Figures measure(int sessions) {
  TempDir local;
  Config config;
  for (int i = 0; i < sessions; ++i)
    config.accounts.push_back({"acc" + std::to_string(i), "Zalo " + std::to_string(i)});
  config.zalo_path = from_wide(standin_exe().wstring());
  write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  if (!wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") == static_cast<std::size_t>(sessions); },
                  std::chrono::seconds(60))) {
    std::printf("only %zu of %d sessions got a window\n", count(brivan.log(), "Gắn cửa sổ"), sessions);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // let start-up work settle
  std::vector<double> with_loop, without_loop;
  for (int i = 0; i < kRuns; ++i) {
    with_loop.push_back(resize_steps(main, true));
    without_loop.push_back(resize_steps(main, false));
  }
  brivan.close();
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(with_loop), median(without_loop)};
}

}  // namespace

int main() {
  const Figures one = measure(1), ten = measure(10);
  std::printf("50 size steps of the main window under Wine, median of %d runs:\n", kRuns);
  std::printf("  inside the sizing loop:  %8.1f ms with 1 session, %8.1f ms with 10, ratio %.2f\n", one.with_loop,
              ten.with_loop, ten.with_loop / one.with_loop);
  std::printf("  every window following:  %8.1f ms with 1 session, %8.1f ms with 10, ratio %.2f\n", one.without_loop,
              ten.without_loop, ten.without_loop / one.without_loop);
  return 0;
}
