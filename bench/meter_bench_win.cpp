// What metering costs the 400 ms tick: the tick with 10 running stand-in
// sessions, run in this process on a state of its own, once with every job read
// (as on the tick that meters, one in five) and once with none, median of 200
// ticks each, and the ratio between them; and the window calls alone: the reads
// every tick makes, as the floor under Wine, and the probes, which a thread of
// their own sends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/main_layout.h"
#include "zalo/job_meter_win.h"
#include "zalo/window_search_win.h"

namespace {

using namespace brivan;
using Clock = std::chrono::steady_clock;

constexpr int kSessions = 10;
constexpr int kTicks = 200;

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

HWND plain_window(const wchar_t* name, DWORD style, HWND parent) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return CreateWindowExW(0, name, L"bench", style, 0, 0, 1280, 820, parent, nullptr, nullptr, nullptr);
}

// Pumps until `done`, for at most 200 ms: the ticks come 400 ms apart, and by
// the next one the windows have answered the last one's questions.
template <typename Done>
void pump_until(Done done) {
  const auto give_up = Clock::now() + std::chrono::milliseconds(200);
  do {
    pump();
    if (done()) return;
    Sleep(1);
  } while (Clock::now() < give_up);
}

void settle(const AppState& state) {
  pump_until([&] {
    return std::none_of(state.sessions.begin(), state.sessions.end(),
                        [](const auto& s) { return s.second.probe_sent; });
  });
}

// Median microseconds of one tick; `metered` makes every tick read the jobs.
double median_tick_us(AppState& state, bool metered) {
  std::vector<double> us;
  for (int i = 0; i < kTicks; ++i) {
    settle(state);
    state.last_meter_at = metered ? MonotonicTime{} : Clock::now();
    const auto start = Clock::now();
    run_session_tick(state);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Median microseconds of reading all the jobs once, outside the tick, with the
// process lists the tick reads anyway.
double median_sampling_us(AppState& state) {
  std::vector<std::pair<HANDLE, std::vector<std::uint32_t>>> jobs;
  for (const auto& [id, s] : state.sessions) {
    const auto job = static_cast<HANDLE>(s.job.get());
    jobs.emplace_back(job, job_process_ids(job));
  }
  std::vector<double> us;
  for (int i = 0; i < kTicks; ++i) {
    const auto start = Clock::now();
    for (const auto& [job, pids] : jobs) sample_job(job, pids);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Probes sent in one round of calls, and their answers so far.
int probed = 0, answers = 0;
void CALLBACK count_answer(HWND, UINT, ULONG_PTR, LRESULT) { ++answers; }

std::vector<HWND> session_windows(const AppState& state) {
  std::vector<HWND> windows;
  for (const auto& [id, s] : state.sessions) windows.push_back(reinterpret_cast<HWND>(s.window));
  return windows;
}

void read_style(HWND w) { GetWindowLongPtrW(w, GWL_STYLE); }
void read_title(HWND w) {
  wchar_t title[256];
  GetWindowTextW(w, title, 256);
}
void probe(HWND w) {
  ++probed;
  SendMessageCallbackW(w, WM_NULL, 0, 0, count_answer, 0);
}

// Median microseconds of `call` made on every window, after which the windows'
// answers to any probes are waited for.
template <typename Call>
double median_call_us(const std::vector<HWND>& windows, Call call) {
  std::vector<double> us;
  for (int i = 0; i < kTicks; ++i) {
    probed = answers = 0;
    const auto start = Clock::now();
    for (HWND w : windows) call(w);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    pump_until([&] { return answers == probed; });
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Median microseconds of the window calls the tick cannot do without, made
// bare: each window's style and title read. Under Wine each is a round trip to
// the server; what the tick costs beyond this is its own.
double median_window_calls_us(const AppState& state) {
  return median_call_us(session_windows(state), [](HWND w) {
    read_style(w);
    read_title(w);
  });
}

void print_each_call(const AppState& state) {
  const std::vector<HWND> windows = session_windows(state);
  const double style = median_call_us(windows, read_style), title = median_call_us(windows, read_title),
               probes = median_call_us(windows, probe);
  std::printf("  each kind alone, on the %zu windows: style %.1f us, title %.1f us\n", windows.size(), style, title);
  std::printf("  the probes, from the probing thread (not the tick's): %.1f us\n", probes);
}

}  // namespace

int main() {
  // The profiles go to a folder of the bench's own, removed at the end.
  test::TempDir local;
  SetEnvironmentVariableW(L"LOCALAPPDATA", local.path().c_str());
  // In the UI thread's cell, where the windows' answers to the tick's probes
  // (delivered by pump) find it.
  auto owned = std::make_unique<AppState>();
  AppState& state = *owned;
  app_state_cell().put(std::move(owned));
  state.main_window = plain_window(L"BenchMain", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, nullptr);
  state.pane_window = plain_window(L"BenchPane", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, state.main_window);
  place_pane(state);
  state.zalo_exe = from_wide(test::standin_exe().wstring());
  for (int i = 0; i < kSessions; ++i) state.config.accounts.push_back({"meterbench" + std::to_string(i), "Zalo"});
  state.config.selected = state.config.accounts[0].id;
  for (const Account& a : state.config.accounts) launch_session(state, a.id);
  const bool all = test::wait_until(
      [&] {
        pump();
        run_session_tick(state);
        return std::all_of(state.sessions.begin(), state.sessions.end(), [](const auto& s) { return s.second.window; });
      },
      std::chrono::seconds(60));
  if (!all || state.sessions.size() != kSessions) std::printf("not every session got its window\n");

  // Alternating the two halves evens out whatever else the machine does.
  std::vector<double> plain, metered, calls;
  for (int round = 0; round < 5; ++round) {
    plain.push_back(median_tick_us(state, false));
    metered.push_back(median_tick_us(state, true));
    calls.push_back(median_window_calls_us(state));
  }
  std::sort(plain.begin(), plain.end());
  std::sort(metered.begin(), metered.end());
  std::sort(calls.begin(), calls.end());
  const double u = plain[2], m = metered[2], floor = calls[2];
  std::printf("One tick with %d sessions, median of %d ticks, middle of 5 rounds:\n", kSessions, kTicks);
  std::printf("  without reading the jobs: %8.1f us\n", u);
  std::printf("  reading every job:        %8.1f us\n", m);
  std::printf("  ratio:                    %8.2f (the tick that meters, one in five)\n", m / u);
  std::printf("  ratio over five ticks:    %8.2f\n", (4 * u + m) / (5 * u));
  std::printf("  reading the %d jobs alone: %7.1f us\n", kSessions, median_sampling_us(state));
  std::printf("  the windows' reads alone: %7.1f us, ratio of the tick to them: %.2f\n", floor, u / floor);
  print_each_call(state);
  state.sessions.clear();
  app_state_cell().put(nullptr);
  return 0;
}
