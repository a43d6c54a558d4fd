// The cost of the 400 ms supervision tick: Brivan's CPU time with 10 running
// stand-in sessions and with none, measured in one run under Wine. Brivan is idle
// apart from its tick, so its CPU time over a stretch divided by the ticks in it
// is the cost of one tick.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;

// Wine reports no times for other processes, so under Wine the Linux process
// of Brivan.exe is read from /proc (user and system time, in 1/100 s).
std::optional<double> linux_cpu_seconds() {
  const std::optional<std::string> stat = linux_proc_file("Brivan.exe", "stat");
  const auto close = stat ? stat->rfind(')') : std::string::npos;
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / 100.0;
}

double cpu_seconds(HANDLE process) {
  if (auto s = linux_cpu_seconds()) return *s;
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  const auto value = [](FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return double(value(kernel) + value(user)) / 1e7;
}

struct Figures {
  double tick_median_ms;
  double idle_30s_ms;
};

Figures measure(int sessions) {
  TempDir local;
  Config config;
  for (int i = 0; i < sessions; ++i)
    config.accounts.push_back({"acc" + std::to_string(i), "Zalo " + std::to_string(i)});
  config.zalo_path = from_wide(standin_exe().wstring());
  write_config(local.path(), config);
  Brivan brivan(local.path());
  brivan.wait_for_main_window();
  const auto adopted = [&] {
    const std::string log = brivan.log();
    int n = 0;
    for (auto at = log.find("Gắn cửa sổ"); at != std::string::npos; at = log.find("Gắn cửa sổ", at + 1)) ++n;
    return n;
  };
  if (!wait_until([&] { return adopted() == sessions; }, std::chrono::seconds(60))) {
    std::printf("only %d of %d sessions got a window\n", adopted(), sessions);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // let start-up work settle

  // Five stretches of 6 s, 15 ticks each: 30 idle seconds in all. (Under Wine the
  // clock is read in hundredths of a second, so a single stretch is coarse.)
  std::vector<double> per_tick;
  double total = 0;
  for (int i = 0; i < 5; ++i) {
    const double before = cpu_seconds(brivan.process().handle());
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const double used = cpu_seconds(brivan.process().handle()) - before;
    total += used;
    per_tick.push_back(used / 15);
  }
  brivan.close();
  std::sort(per_tick.begin(), per_tick.end());
  return {per_tick[per_tick.size() / 2] * 1000, total * 1000};
}

}  // namespace

int main() {
  const Figures empty = measure(0), five = measure(5), ten = measure(10);
  std::printf("Brivan's CPU time under Wine (tick and watcher), median of five 6-second stretches:\n");
  std::printf("  one tick, no sessions:   %8.3f ms\n", empty.tick_median_ms);
  std::printf("  one tick, 5 sessions:    %8.3f ms\n", five.tick_median_ms);
  std::printf("  one tick, 10 sessions:   %8.3f ms\n", ten.tick_median_ms);
  std::printf("  over 30 idle seconds:    %8.1f ms without sessions, %8.1f ms with 5, %8.1f ms with 10\n",
              empty.idle_30s_ms, five.idle_30s_ms, ten.idle_30s_ms);
  std::printf("  (under Wine the process clock counts in steps of 10 ms, 0.667 ms per tick in a 6 s stretch)\n");
  return 0;
}
