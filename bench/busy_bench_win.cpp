// How long a click on a row waits for Brivan while the accounts' Zalos are busy:
// two busy 3 s out of every 4 and one 400 ms every second, against stand-ins
// that are never busy, in both display modes. Each run clicks the three rows in
// turn for 12 s, the main window changing size before every click; three runs
// each, the median of their figures.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

struct Run {
  double median_ms = 0, slowest_ms = 0;
  int clicks = 0, over_150 = 0;
};

Run run(bool embedded, bool busy) {
  TempDir local;
  Config config = standin_config({"a", "b", "c"});
  config.selected = "a";
  config.embed = embedded;
  write_config(local.path(), config);
  for (const char* id : {"a", "b"})
    write_standin_script(local.path(), id, busy ? "window Zalo\nbusyloop 3000 4000\n" : "window Zalo\n");
  write_standin_script(local.path(), "c", busy ? "window Zalo\nbusyloop 400 1000\n" : "window Zalo\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  Run result;
  if (!main || !wait_until([&] { return count(brivan.log(), "Gắn cửa sổ") == 3; }, 30s)) {
    std::printf("the accounts did not open\n");
    return result;
  }
  std::this_thread::sleep_for(2s);  // let start-up work settle
  const RECT frame = window_rect(main);
  std::vector<double> waits;
  for (const auto start = Clock::now(); Clock::now() - start < 12s;) {
    const int grow = 40 * (result.clicks % 3);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    const int row = std::array{1, 2, 0}[result.clicks++ % 3];
    const auto clicked = Clock::now();
    click_sidebar_row(main, row);
    wait_until([&] { return sidebar_row_selected(main, row); }, 10s);
    waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
    std::this_thread::sleep_for(100ms);
  }
  brivan.close();
  std::sort(waits.begin(), waits.end());
  result.median_ms = waits[waits.size() / 2];
  result.slowest_ms = waits.back();
  result.over_150 = static_cast<int>(std::count_if(waits.begin(), waits.end(), [](double w) { return w > 150; }));
  return result;
}

void report(bool embedded) {
  for (const bool busy : {false, true}) {
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(run(embedded, busy));
    const auto median = [&](auto field) {
      std::vector<double> v;
      for (const Run& r : runs) v.push_back(field(r));
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    std::printf(
        "  %-9s %-10s click to its highlight: median %6.1f ms, slowest %7.1f ms; %2.0f of %3.0f clicks over 150 ms;"
        " slowest of each run:",
        embedded ? "embedded" : "attached", busy ? "busy Zalos" : "idle Zalos",
        median([](const Run& r) { return r.median_ms; }), median([](const Run& r) { return r.slowest_ms; }),
        median([](const Run& r) { return double(r.over_150); }), median([](const Run& r) { return double(r.clicks); }));
    for (const Run& r : runs) std::printf(" %.0f", r.slowest_ms);
    std::printf(" ms\n");
  }
}

}  // namespace

int main() {
  std::printf("Clicks on the rows while the main window changes size, median of %d runs of 12 s:\n", kRuns);
  report(true);
  report(false);
  return 0;
}
