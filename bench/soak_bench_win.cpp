// Weeks in the tray, compressed: Brivan with 10 running stand-ins whose titles
// change and which flash every 2 seconds, with an account muted and unmuted,
// snoozed and woken, and the quick switcher opened and closed, for a number of
// minutes (10 unless given). Every minute it samples Brivan's private bytes, its
// handle count, its GDI and USER objects and the size of its log, and at the end
// prints each series with its slope per hour: a leak shows as a steady rise.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "process_memory_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
using namespace std::chrono_literals;

constexpr int kAccounts = 10;

struct Sample {
  double minutes;
  double private_mb;
  double handles;  // negative where the system does not tell
  double gdi;
  double user;
  double log_kb;
};

Sample sample(Brivan& brivan, double minutes) {
  HANDLE process = brivan.process().handle();
  DWORD handles = 0;
  const bool counted = GetProcessHandleCount(process, &handles);
  std::error_code ec;
  const auto log_bytes = std::filesystem::file_size(brivan.data_dir() / L"log.txt", ec);
  return {minutes,
          memory_of("Brivan.exe", process).private_mb,
          counted ? double(handles) : -1,
          double(GetGuiResources(process, GR_GDIOBJECTS)),
          double(GetGuiResources(process, GR_USEROBJECTS)),
          ec ? -1 : double(log_bytes) / 1024};
}

// The least-squares slope of the series against time, per hour, from the first
// minute on: the first minute is warm-up (caches, first readings, first menus).
double slope_per_hour(const std::vector<Sample>& all, double Sample::*field) {
  std::vector<Sample> samples;
  for (const Sample& s : all) {
    if (s.minutes >= 0.99) samples.push_back(s);
  }
  if (samples.size() < 2) samples = all;
  const double n = double(samples.size());
  double t = 0, v = 0;
  for (const Sample& s : samples) t += s.minutes / 60, v += s.*field;
  const double mean_t = t / n, mean_v = v / n;
  double cov = 0, var = 0;
  for (const Sample& s : samples) {
    cov += (s.minutes / 60 - mean_t) * (s.*field - mean_v);
    var += (s.minutes / 60 - mean_t) * (s.minutes / 60 - mean_t);
  }
  return var > 0 ? cov / var : 0;
}

// A series that is never positive is one the system does not keep (Wine gives
// no GUI object counts).
void print_series(const std::vector<Sample>& samples, const char* name, double Sample::*field, const char* unit) {
  const bool kept = std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.*field > 0; });
  std::printf("  %-16s", name);
  if (!kept) {
    std::printf(" n/a\n");
    return;
  }
  for (const Sample& s : samples) std::printf(" %8.1f", s.*field);
  std::printf("   slope %+9.2f %s per hour\n", slope_per_hour(samples, field), unit);
}

// The title a Zalo window shows with `unread` new messages.
std::wstring zalo_title(int unread) { return unread ? L"(" + std::to_wstring(unread) + L") Zalo" : L"Zalo"; }

// Picks from the menu of the sidebar's row `row` (expanded rows 56 px apart from
// y 90), its entries counted from the foot.
bool account_menu(Brivan& brivan, HWND main, int row, const std::vector<WPARAM>& keys) {
  return choose_from_menu(
      brivan.process().pid(), [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26 + 56 * row)); }, keys);
}

}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  TempDir local;
  Config config = standin_config({});
  for (int i = 0; i < kAccounts; ++i)
    config.accounts.push_back({"acc" + std::to_string(i), "Zalo " + std::to_string(i)});
  write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  const auto adopted = [&] { return count(brivan.log(), "Gắn cửa sổ pid="); };
  if (!main || !wait_until([&] { return adopted() == kAccounts; }, 60s)) {
    std::printf("only %zu of %d sessions got a window\n", adopted(), kAccounts);
    return 1;
  }
  std::vector<HWND> zalos;
  for (DWORD pid : launched_pids(brivan.log())) zalos.push_back(zalo_window(pid));

  std::vector<Sample> samples;
  int menu_misses = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed_minutes = [&] {
    return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - start).count();
  };
  std::this_thread::sleep_for(5s);  // the first paints, meter readings and disk measurements
  samples.push_back(sample(brivan, elapsed_minutes()));
  for (int step = 1; elapsed_minutes() < minutes; ++step) {
    for (std::size_t i = 0; i < zalos.size(); ++i) {
      const std::wstring title = zalo_title(int((step + i) % 5));
      DWORD_PTR ignored;
      SendMessageTimeoutW(zalos[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()), SMTO_ABORTIFHUNG, 1000,
                          &ignored);
    }
    post_flash(main, zalos[step % zalos.size()]);
    // Each account in turn, 20 seconds each: muted and unmuted, snoozed and woken.
    const int row = (step / 10) % kAccounts;
    SetForegroundWindow(main);
    if (step % 5 == 0) {
      // "Tắt thông báo của tài khoản này", five entries above the foot.
      menu_misses += !account_menu(brivan, main, row, {VK_END, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN});
    } else if (step % 5 == 1) {
      // "Tạm tắt báo", then "1 giờ" (its first entry) or, once snoozed, "Bật báo
      // lại ngay" (its last).
      const WPARAM entry = step % 10 == 1 ? VK_HOME : VK_END;
      menu_misses += !account_menu(brivan, main, row, {VK_END, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, entry, VK_RETURN});
    } else if (step % 5 == 3) {
      press_keys({VK_CONTROL, 'K'});
      std::this_thread::sleep_for(300ms);
      press_keys({VK_ESCAPE});
    }
    std::this_thread::sleep_until(start + 5s + step * 2s);
    if (elapsed_minutes() >= double(samples.size())) samples.push_back(sample(brivan, elapsed_minutes()));
  }
  if (elapsed_minutes() - samples.back().minutes > 0.5) samples.push_back(sample(brivan, elapsed_minutes()));
  const auto log_lines = count(brivan.log(), "\n");
  brivan.close();

  std::printf(
      "soak of %d minutes with %d stand-ins (title changes and a flash every 2 s, mute, snooze and the\n"
      "quick switcher in turn; %d menu choices missed), one sample a minute, slopes from minute 1:\n",
      minutes, kAccounts, menu_misses);
  std::printf("  %-16s", "minute");
  for (const Sample& s : samples) std::printf(" %8.1f", s.minutes);
  std::printf("\n");
  print_series(samples, "private MB", &Sample::private_mb, "MB");
  print_series(samples, "handles", &Sample::handles, "handles");
  print_series(samples, "GDI objects", &Sample::gdi, "objects");
  print_series(samples, "USER objects", &Sample::user, "objects");
  print_series(samples, "log KB", &Sample::log_kb, "KB");
  std::printf("  (%zu log lines at the end)\n", log_lines);
  return 0;
}
