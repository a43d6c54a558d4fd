#include "zalo/window_probes_win.h"

#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/crash_stack_win.h"
#include "base/ui_tasks_win.h"
#include "program/log_win.h"

namespace brivan {
namespace {

// To the probing thread: probes are queued.
constexpr UINT kSendQueued = WM_APP + 1;

struct Probe {
  HWND window;
  ProbeAnswer on_answer;
};

class Prober {
 public:
  void queue(Probe p) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(p));
  }

  void send() {
    {
      std::lock_guard lock(mutex_);
      if (queued_.empty()) return;
    }
    // Started before the thread, which posts the answers.
    start_ui_tasks();
    if (!thread_id_ && !start()) {
      send_queued();  // from the UI thread, as without the thread
      return;
    }
    PostThreadMessageW(thread_id_, kSendQueued, 0, 0);
  }

 private:
  // The thread lives as long as the process, waiting in its message loop.
  bool start() {
    if (start_failed_) return false;
    std::promise<DWORD> ready;
    std::future<DWORD> id = ready.get_future();
    try {
      std::thread([this, &ready] { run(ready); }).detach();
    } catch (const std::system_error&) {
      start_failed_ = true;
      log_line("Không khởi động được luồng hỏi cửa sổ Zalo; luồng giao diện tự hỏi");
      return false;
    }
    thread_id_ = id.get();
    return true;
  }

  void run(std::promise<DWORD>& ready) {
    keep_stack_for_crashes();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts to it
    ready.set_value(GetCurrentThreadId());
    // The answers' callbacks run inside GetMessageW.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == kSendQueued && !msg.hwnd) send_queued();
    }
  }

  // Never waits: a window whose thread is busy answers later, or never.
  void send_queued() {
    std::vector<Probe> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queued_);
    }
    for (Probe& p : batch) {
      // Handed to the callback, which frees it. A window that never answers
      // keeps its one: a window is probed again only once it has answered.
      auto* answer = new ProbeAnswer(std::move(p.on_answer));
      if (!SendMessageCallbackW(p.window, WM_NULL, 0, 0, on_answer, reinterpret_cast<ULONG_PTR>(answer))) {
        delete answer;  // a window gone: no answer comes
      }
    }
  }

  static void CALLBACK on_answer(HWND window, UINT, ULONG_PTR answer, LRESULT);

  std::mutex mutex_;
  std::vector<Probe> queued_;
  DWORD thread_id_ = 0;
  bool start_failed_ = false;
};

// Never destroyed: its thread runs until the process ends.
Prober& prober() {
  static Prober* const one = new Prober;
  return *one;
}

// On the probing thread (or the UI thread without it): the handler runs on the UI thread.
void CALLBACK Prober::on_answer(HWND window, UINT, ULONG_PTR answer, LRESULT) {
  std::unique_ptr<ProbeAnswer> handler(reinterpret_cast<ProbeAnswer*>(answer));
  post_ui_task([window, handler = std::move(*handler)] { handler(window); });
}

}  // namespace

void queue_probe(HWND window, ProbeAnswer on_answer) { prober().queue({window, std::move(on_answer)}); }

void send_probes() { prober().send(); }

bool answers_now(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20, &result) != 0;
}

}  // namespace brivan
