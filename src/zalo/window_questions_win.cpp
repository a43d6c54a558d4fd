#include "zalo/window_questions_win.h"

#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "store/log_win.h"

namespace brivan {
namespace {

// To the asking thread: questions are queued.
constexpr UINT kSendQueued = WM_APP + 1;
// To the answers window: wParam answered, lParam is its handler.
constexpr UINT kAnswered = WM_APP + 2;

struct Question {
  HWND window;
  AnswerHandler on_answer;
};

LRESULT CALLBACK answers_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kAnswered) return DefWindowProcW(window, message, wparam, lparam);
  reinterpret_cast<AnswerHandler>(lparam)(reinterpret_cast<HWND>(wparam));
  return 0;
}

// A message-only window of the UI thread: messages posted to a window (unlike
// those posted to a thread) are also delivered while a menu, a dialog or a move
// of the main window runs its own loop.
HWND make_answers_window() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = answers_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrivanWindowAnswers";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

class Asker {
 public:
  void queue(Question q) {
    std::lock_guard lock(mutex_);
    queued_.push_back(q);
  }

  void send() {
    {
      std::lock_guard lock(mutex_);
      if (queued_.empty()) return;
    }
    // Made before the thread, which posts to it.
    if (!answers_) answers_ = make_answers_window();
    if (!thread_id_ && !start()) {
      ask_queued();  // from the UI thread, as without the thread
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
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts to it
    ready.set_value(GetCurrentThreadId());
    // The answers' callbacks run inside GetMessageW.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == kSendQueued && !msg.hwnd) ask_queued();
    }
  }

  // Never waits: a window whose thread is busy answers later, or never.
  void ask_queued() {
    std::vector<Question> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queued_);
    }
    for (const Question& q : batch) {
      SendMessageCallbackW(q.window, WM_NULL, 0, 0, on_answer, reinterpret_cast<ULONG_PTR>(q.on_answer));
    }
  }

  static void CALLBACK on_answer(HWND window, UINT, ULONG_PTR on_answer, LRESULT);

  std::mutex mutex_;
  std::vector<Question> queued_;
  HWND answers_ = nullptr;
  DWORD thread_id_ = 0;
  bool start_failed_ = false;
};

// Never destroyed: its thread runs until the process ends.
Asker& asker() {
  static Asker* const one = new Asker;
  return *one;
}

// On the asking thread (or the UI thread without it): the handler runs on the UI thread.
void CALLBACK Asker::on_answer(HWND window, UINT, ULONG_PTR on_answer, LRESULT) {
  PostMessageW(asker().answers_, kAnswered, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(on_answer));
}

}  // namespace

void queue_question(HWND window, AnswerHandler on_answer) { asker().queue({window, on_answer}); }

void send_questions() { asker().send(); }

}  // namespace brivan
