// Time from process start to a visible main window, for Brivan.exe and for a
// program that only shows one window, measured alternately in one run; then
// where each one's time goes, step by step up to its first paint (and Brivan's
// work after it), from the marks both write when BRIVAN_STARTUP_TRACE names a file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_win.h"
#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;

struct Run {
  double to_visible = -1;                             // seconds
  std::vector<std::pair<std::string, double>> steps;  // each step's own seconds, in order
};

// "frequency N" and then "ticks name" lines; each step is measured from the
// previous mark, the first from `start` (when the process was asked for).
std::vector<std::pair<std::string, double>> read_steps(const std::string& text, LONGLONG start) {
  std::istringstream lines(text);
  std::string word;
  double frequency = 0;
  lines >> word >> frequency;
  std::vector<std::pair<std::string, double>> steps;
  LONGLONG previous = start, ticks = 0;
  while (lines >> ticks) {
    std::string name;
    std::getline(lines >> std::ws, name);
    steps.emplace_back(steps.empty() ? "process start to " + name : name, double(ticks - previous) / frequency);
    previous = ticks;
  }
  return steps;
}

Run start_once(const std::filesystem::path& exe, const wchar_t* window_class, EnvChanges env,
               const std::filesystem::path& trace) {
  std::filesystem::remove(trace);
  env.emplace_back(L"BRIVAN_STARTUP_TRACE", trace.wstring());
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  Process process(exe, L"", env);
  // Looked for every millisecond: the tests' 25 ms poll would round a start of
  // about 100 ms up by as much as a quarter, and differently for the two programs.
  HWND window = nullptr;
  const bool shown = wait_until(
      [&] { return (window = find_process_window(process.pid(), window_class, /*visible_only=*/true)) != nullptr; },
      std::chrono::seconds(30), std::chrono::milliseconds(1));
  QueryPerformanceCounter(&now);
  Run run;
  if (shown) run.to_visible = double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
  std::optional<std::string> text;
  wait_until([&] { return (text = read_file(trace)).has_value(); }, std::chrono::seconds(5));
  if (text) run.steps = read_steps(*text, start.QuadPart);
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  process.wait_exit(std::chrono::seconds(10));
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds from the process's start to the end of the step `last` by the
// program's own marks, or -1 without it: unlike the polled figure, not rounded
// to the poll's 25 ms.
double until_mark(const Run& run, const std::string& last) {
  double sum = 0;
  for (const auto& [name, seconds] : run.steps) {
    sum += seconds;
    if (name == last) return sum;
  }
  return -1;
}

// The medians of both programs up to the same mark, and their ratio.
void print_until(const char* what, const std::vector<Run>& brivan, const std::vector<Run>& baseline,
                 const std::string& mark) {
  std::vector<double> b, m;
  for (const Run& run : brivan) b.push_back(until_mark(run, mark));
  for (const Run& run : baseline) m.push_back(until_mark(run, mark));
  const double bm = median(b), mm = median(m);
  std::printf("start to %s, from the marks: minimal %.1f ms, Brivan.exe %.1f ms, ratio %.2f\n", what, mm * 1000,
              bm * 1000, bm / mm);
}

// Each step's median, in the order the steps came.
class Steps {
 public:
  void add(const Run& run) {
    for (const auto& [name, seconds] : run.steps) {
      if (!seconds_.contains(name)) order_.push_back(name);
      seconds_[name].push_back(seconds);
    }
  }
  void print(const char* title) {
    std::printf("%s, median of each step (from its own marks):\n", title);
    for (const std::string& name : order_) {
      std::printf("  %-44s %8.1f ms\n", name.c_str(), median(seconds_[name]) * 1000);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  TempDir local;
  const EnvChanges env = {{L"LOCALAPPDATA", local.path().wstring()}};
  const auto trace = local.path() / L"startup-trace.txt";
  std::vector<double> brivan, baseline;
  std::vector<Run> brivan_runs, baseline_runs;
  Steps brivan_steps, baseline_steps;
  for (int i = 0; i < runs; ++i) {
    const Run minimal = start_once(bin_dir() / L"minimal_window.exe", L"MinimalWindow", env, trace);
    baseline.push_back(minimal.to_visible);
    baseline_steps.add(minimal);
    baseline_runs.push_back(minimal);
    const Run run = start_once(brivan_exe(), L"BrivanMain", env, trace);
    brivan.push_back(run.to_visible);
    brivan_steps.add(run);
    brivan_runs.push_back(run);
  }
  if (*std::min_element(brivan.begin(), brivan.end()) < 0 || *std::min_element(baseline.begin(), baseline.end()) < 0) {
    std::printf("a window did not appear within 30 s\n");
    return 1;
  }
  const double b = median(brivan), m = median(baseline);
  std::printf("start to visible window, median of %d runs under Wine:\n", runs);
  std::printf("  minimal Win32 window: %8.1f ms\n", m * 1000);
  std::printf("  Brivan.exe:           %8.1f ms\n", b * 1000);
  std::printf("  ratio Brivan/minimal: %8.2f\n", b / m);
  print_until("ShowWindow returned", brivan_runs, baseline_runs, "shown");
  print_until("the first paint", brivan_runs, baseline_runs, "first paint");
  baseline_steps.print("minimal Win32 window");
  brivan_steps.print("Brivan.exe");
  return 0;
}
