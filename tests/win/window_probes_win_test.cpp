// Probes of windows of other threads: sent without the UI thread waiting, and
// answered on the UI thread through its message loop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "harness/harness_win.h"
#include "zalo/window_probes_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

constexpr UINT kBeBusy = WM_APP + 5;  // wParam: milliseconds

// Set when a window has begun to be busy: a probe sent before that would
// overtake the posted message that makes it busy, and be answered at once.
HANDLE busy_begun() {
  static const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return event;
}

LRESULT CALLBACK busy_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kBeBusy) {
    SetEvent(busy_begun());
    Sleep(static_cast<DWORD>(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A window on a thread of its own, standing in for a Zalo that can be told to
// stop taking messages for a while.
class ThreadWindow {
 public:
  ThreadWindow() {
    std::promise<std::pair<HWND, DWORD>> made;
    auto window = made.get_future();
    thread_ = std::thread([&made] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = busy_proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ProbesTestWindow";
      RegisterClassExW(&wc);
      HWND w = CreateWindowExW(0, wc.lpszClassName, L"probed", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
      made.set_value({w, GetCurrentThreadId()});
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      DestroyWindow(w);
    });
    std::tie(window_, thread_id_) = window.get();
  }
  ~ThreadWindow() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND get() const { return window_; }
  void busy(std::chrono::milliseconds ms) { PostMessageW(window_, kBeBusy, static_cast<WPARAM>(ms.count()), 0); }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD thread_id_ = 0;
};

struct Answer {
  HWND window;
  DWORD thread;
};
std::vector<Answer> answers;
void note_answer(HWND window) { answers.push_back({window, GetCurrentThreadId()}); }

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

bool answered(HWND window) {
  for (const Answer& a : answers) {
    if (a.window == window) return true;
  }
  return false;
}

TEST(WindowProbes, EachAnswerComesToTheProbingThreadAndABusyWindowHoldsUpNothing) {
  answers.clear();
  ThreadWindow free_window, busy_window;
  busy_window.busy(1500ms);
  ASSERT_EQ(WaitForSingleObject(busy_begun(), 5000), WAIT_OBJECT_0);  // it is asleep in its handler now

  const auto probed = std::chrono::steady_clock::now();
  queue_probe(free_window.get(), note_answer);
  queue_probe(busy_window.get(), note_answer);
  send_probes();
  EXPECT_LT(std::chrono::steady_clock::now() - probed, 200ms);

  ASSERT_TRUE(test::wait_until([&] { return pump(), answered(free_window.get()); }, 1000ms));
  EXPECT_FALSE(answered(busy_window.get()));
  ASSERT_TRUE(test::wait_until([&] { return pump(), answered(busy_window.get()); }, 5s));
  ASSERT_EQ(answers.size(), 2u);
  for (const Answer& a : answers) EXPECT_EQ(a.thread, GetCurrentThreadId());
}

}  // namespace
}  // namespace brivan
