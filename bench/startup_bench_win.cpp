// Time from process start to a visible main window, for Brivan.exe and for a
// program that only shows one window, measured alternately in one run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "harness/harness_win.h"

namespace {

using namespace brivan::test;

double seconds_to_visible_window(const std::filesystem::path& exe, const wchar_t* window_class,
                                 const EnvChanges& env) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  Process process(exe, L"", env);
  HWND window = nullptr;
  const bool shown = wait_until(
      [&] {
        window = find_process_window(process.pid(), window_class);
        return window && IsWindowVisible(window);
      },
      std::chrono::seconds(30));
  QueryPerformanceCounter(&now);
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  process.wait_exit(std::chrono::seconds(10));
  if (!shown) return -1;
  return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  TempDir local;
  const EnvChanges env = {{L"LOCALAPPDATA", local.path().wstring()}};
  std::vector<double> brivan, baseline;
  for (int i = 0; i < runs; ++i) {
    baseline.push_back(seconds_to_visible_window(bin_dir() / L"minimal_window.exe", L"MinimalWindow", env));
    brivan.push_back(seconds_to_visible_window(brivan_exe(), L"BrivanMain", env));
  }
  if (*std::min_element(brivan.begin(), brivan.end()) < 0 ||
      *std::min_element(baseline.begin(), baseline.end()) < 0) {
    std::printf("a window did not appear within 30 s\n");
    return 1;
  }
  const double b = median(brivan), m = median(baseline);
  std::printf("start to visible window, median of %d runs under Wine:\n", runs);
  std::printf("  minimal Win32 window: %8.1f ms\n", m * 1000);
  std::printf("  Brivan.exe:           %8.1f ms\n", b * 1000);
  std::printf("  ratio Brivan/minimal: %8.2f\n", b / m);
  return 0;
}
