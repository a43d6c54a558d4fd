#include "base/ui_tasks_win.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <utility>

namespace brivan {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;

std::mutex tasks_mutex;
std::deque<std::function<void()>> tasks;
HWND tasks_window = nullptr;

LRESULT CALLBACK tasks_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kRunTasks) return DefWindowProcW(window, message, wparam, lparam);
  run_ui_tasks();
  return 0;
}

}  // namespace

void start_ui_tasks() {
  const std::lock_guard lock(tasks_mutex);
  if (tasks_window) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = tasks_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrivanUiTasks";
  RegisterClassExW(&wc);
  tasks_window =
      CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

void post_ui_task(std::function<void()> task) {
  if (!tasks_window) start_ui_tasks();
  {
    const std::lock_guard lock(tasks_mutex);
    tasks.push_back(std::move(task));
  }
  // A message for each task, though one runs all that wait: a task that opens a
  // dialog runs its loop, and what is posted meanwhile runs from that loop
  // rather than waiting for the dialog to close.
  PostMessageW(tasks_window, kRunTasks, 0, 0);
}

void run_ui_tasks() {
  for (;;) {
    std::function<void()> task;
    {
      const std::lock_guard lock(tasks_mutex);
      if (tasks.empty()) return;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    task();
  }
}

}  // namespace brivan
