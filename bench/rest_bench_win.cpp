// What resting gives back: ten stand-ins holding 300 MB each, seven of them
// allowed to rest after 60 of the bench's short minutes out of view. It prints
// the stand-ins' private memory together before and after the seven rest, and
// their ratio; then the time from a click on a resting account's row to its
// Zalo window taken in again, for three of them, and their median. Last, the
// processor time ten background stand-ins take (each busy 5 ms every 50 ms, as
// a Chromium page's timers keep it), without and with the background pace
// Brivan gives accounts out of sight, in alternating rounds: medians and ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/file_win.h"
#include "harness/harness_win.h"
#include "process_memory_win.h"
#include "zalo/process_pace_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 10, kFirstResting = 3;

// The processor time ten busy-every-so-often stand-ins take in 3 s, paced as
// accounts out of sight (`background`) or not, in rounds that alternate.
int background_processor_time() {
  TempDir profiles;
  std::vector<Process> processes;
  std::vector<std::uint32_t> pids;
  for (int i = 0; i < kAccounts; ++i) {
    const std::filesystem::path profile = profiles.path() / std::to_wstring(i);
    std::filesystem::create_directories(profile);
    if (!write_file(profile / L"standin.txt", "window Zalo\nwork 5 50\n", false)) return 1;
    processes.emplace_back(standin_exe(), L"", EnvChanges{{L"USERPROFILE", profile.wstring()}});
    pids.push_back(processes.back().pid());
  }
  std::this_thread::sleep_for(2s);
  std::vector<double> rounds[2];
  bool refused = false;
  for (int round = 0; round < 6; ++round) {
    const bool background = round % 2 == 1;
    refused = !pace_processes(pids, background) || refused;
    const double start = cpu_ms_of_all("Zalo.exe");
    std::this_thread::sleep_for(3s);
    rounds[background].push_back(cpu_ms_of_all("Zalo.exe") - start);
  }
  for (auto& r : rounds) std::sort(r.begin(), r.end());
  const double normal = rounds[0][1], background = rounds[1][1];
  std::printf(
      "Ten background stand-ins, processor time in 3 s: %.0f ms at the usual pace, %.0f ms in the background pace "
      "(medians of three), ratio %.2f%s\n",
      normal, background, normal > 0 ? background / normal : 0.0,
      refused ? "; Windows refused the background pace (Wine has no efficiency mode)" : "");
  return 0;
}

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
  return background_processor_time();
}
