// Brivan's own memory beside a program that only shows one window: private bytes
// and working set with no account (shown, and closed to the tray) and with 10
// running stand-in sessions (their memory is their own and not counted), median
// of three runs each.
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "process_memory_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;

// Each figure comes from a fresh process with a temporary data folder of its own. The functions
// wait for the window, sleep so that start-up work settles, read the memory while the process
// still runs, and only then close it. main collects three results of each kind and median reduces
// them to one pair, from which the printed differences are taken.
Memory minimal_window() {
  TempDir local;
  Process process(bin_dir() / L"minimal_window.exe", L"", {{L"LOCALAPPDATA", local.path().wstring()}});
  HWND window = nullptr;
  // The assignment inside the condition keeps the handle, which the WM_CLOSE below needs to end
  // the program.
  wait_until(
      [&] { return (window = find_process_window(process.pid(), L"MinimalWindow")) && IsWindowVisible(window); });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const Memory m = memory_of("minimal_window.exe", process.handle());
  PostMessageW(window, WM_CLOSE, 0, 0);
  process.wait_exit(std::chrono::seconds(10));
  return m;
}

Memory brivan_with(int sessions) {
  TempDir local;
  Config config = standin_config({});
  for (int i = 0; i < sessions; ++i)
    config.accounts.push_back({"acc" + std::to_string(i), "Zalo " + std::to_string(i)});
  write_config(local.path(), config);
  Brivan brivan(local.path());
  brivan.wait_for_shown_main_window();
  // With 0 sessions an empty count matches at once. After 60 seconds without an exact match the
  // count is printed and the run still goes into the median.
  if (!wait_until([&] { return count(brivan.log(), "Gắn cửa sổ pid=") == static_cast<std::size_t>(sessions); },
                  std::chrono::seconds(60))) {
    std::printf("only %zu of %d sessions got a window\n", count(brivan.log(), "Gắn cửa sổ pid="), sessions);
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the first paints, meter readings and avatars done
  const Memory m = memory_of("Brivan.exe", brivan.process().handle());
  brivan.close();
  return m;
}

// With no account, closed to the tray, where Brivan spends most of its time.
Memory brivan_in_tray() {
  TempDir local;
  write_config(local.path(), standin_config({}));
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  PostMessageW(main, WM_CLOSE, 0, 0);
  // The reading must wait until the window is hidden, or it would measure the shown state again.
  wait_until([&] { return !IsWindowVisible(main); });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const Memory m = memory_of("Brivan.exe", brivan.process().handle());
  brivan.close();
  return m;
}

// The two columns are sorted apart, so the result may mix runs: (10, 70), (30, 50) and (20, 90)
// give 20 from the third and 70 from the first. The list must not be empty.
Memory median(std::vector<Memory> runs) {
  std::vector<double> p, w;
  for (const Memory& m : runs) {
    p.push_back(m.private_mb);
    w.push_back(m.working_set_mb);
  }
  std::sort(p.begin(), p.end());
  std::sort(w.begin(), w.end());
  return {p[p.size() / 2], w[w.size() / 2]};
}

}  // namespace

int main() {
  std::vector<Memory> bare, none, tray, ten;
  // Each round takes one run of every kind, so a slow change in the machine's load touches all
  // four series alike.
  for (int i = 0; i < 3; ++i) {
    bare.push_back(minimal_window());
    none.push_back(brivan_with(0));
    tray.push_back(brivan_in_tray());
    ten.push_back(brivan_with(10));
  }
  const Memory b = median(bare), n = median(none), h = median(tray), t = median(ten);
  std::printf("memory, median of 3 runs (private bytes / working set):\n");
  std::printf("  minimal Win32 window:        %6.1f MB / %6.1f MB\n", b.private_mb, b.working_set_mb);
  std::printf("  Brivan.exe, no account:      %6.1f MB / %6.1f MB (private +%.1f MB over the bare window)\n",
              n.private_mb, n.working_set_mb, n.private_mb - b.private_mb);
  std::printf("  Brivan.exe, in the tray:     %6.1f MB / %6.1f MB (private +%.1f MB over the bare window)\n",
              h.private_mb, h.working_set_mb, h.private_mb - b.private_mb);
  std::printf("  Brivan.exe, 10 sessions:     %6.1f MB / %6.1f MB (+%.1f MB over no account)\n", t.private_mb,
              t.working_set_mb, t.private_mb - n.private_mb);
  return 0;
}
