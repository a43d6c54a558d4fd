#include "watcher/watcher_win.h"

#include <objbase.h>
#include <uiautomationclient.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "base/com_ptr_win.h"
#include "base/crash_stack_win.h"
#include "program/app_messages_win.h"
#include "program/log_win.h"
#include "watcher/automation_reader_win.h"
#include "watcher/read_turns.h"
#include "watcher/uia_reader_win.h"

namespace brivan {
namespace {

// {FF48DBA4-60EF-4201-AA87-54103EEF594E} and {30CBE57D-D9D0-452A-AB13-7AC5AC4825EE}
constexpr CLSID kCUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID kIUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
// {34723AFF-0C9D-49D0-9896-7AB52DF8CD8A}
constexpr IID kIUIAutomation2 = {0x34723aff, 0x0c9d, 0x49d0, {0x98, 0x96, 0x7a, 0xb5, 0x2d, 0xf8, 0xcd, 0x8a}};
constexpr DWORD kAutomationTimeoutMs = 2000;

// A Zalo that does not answer would hold each read of its window for UI
// Automation's default 20 seconds, and the other accounts with it. Windows 8 and
// later let the calls give up sooner; older systems keep their defaults.
void shorten_timeouts(IUIAutomation* automation) {
  com_ptr<IUIAutomation2> second;
  if (FAILED(automation->QueryInterface(kIUIAutomation2, second.put_void())) || !second) return;
  second->put_ConnectionTimeout(kAutomationTimeoutMs);
  second->put_TransactionTimeout(kAutomationTimeoutMs);
}

// Reads the watched windows in their turns until asked to stop.
void watch(IUIAutomation* automation, HWND main_window) {
  AutomationReader reader(automation);
  ReadTurns turns(reader);
  Detector detector;
  WatcherShared& shared = watcher_shared();
  // The first pass comes a period after the start, as each later one does.
  auto next = std::chrono::steady_clock::now() + kReadPeriod;
  std::set<std::string> lists_missing;
  for (;;) {
    const WatchWork work = shared.wait_for_work(next);
    if (work.stop) return;
    std::vector<NewMessageEvent> events =
        turns.pass(detector, shared.copy_watch_list(), std::chrono::steady_clock::now(), work.woken);
    next = turns.next_turn(std::chrono::steady_clock::now());
    const bool lists_changed = detector.lists_missing() != lists_missing;
    if (events.empty() && !lists_changed) continue;
    if (lists_changed) shared.publish_lists_missing(lists_missing = detector.lists_missing());
    shared.append_events(std::move(events));
    PostMessageW(main_window, WM_APP_WATCHER, 0, 0);
  }
}

void run_watcher(HWND main_window) {
  keep_stack_for_crashes();
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  {
    com_ptr<IUIAutomation> automation;
    const HRESULT hr =
        CoCreateInstance(kCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation, automation.put_void());
    if (FAILED(hr) || !automation) {
      log_line("Không khởi tạo được UI Automation: " + com_error_text(FAILED(hr) ? hr : 0));
    } else {
      shorten_timeouts(automation.get());
      log_line("Bắt đầu theo dõi tin nhắn mới (UI Automation)");
      watch(automation.get(), main_window);
    }
  }
  CoUninitialize();
  watcher_shared().mark_finished();
}

// The watcher thread while it runs; only the UI thread starts and stops it.
// Never destroyed: a process that ends without stopping it (a test program that
// opened a Zalo) must not be ended by a joinable thread's destructor.
std::thread& watcher_thread() {
  static std::thread* const thread = new std::thread;
  return *thread;
}

}  // namespace

WatcherShared& watcher_shared() {
  // Never destroyed: a watcher thread left to end with the process (its read
  // held up at quit) may still use it while the process runs its exit.
  static WatcherShared* const shared = new WatcherShared;
  return *shared;
}

void start_watcher(HWND main_window) {
  if (watcher_thread().joinable()) return;
  try {
    watcher_thread() = std::thread(run_watcher, main_window);
  } catch (const std::system_error&) {
    // Without the thread there is no message watching; the taskbar-flash fallback
    // still marks new messages.
    log_line("Không khởi động được luồng theo dõi tin nhắn");
  }
}

void stop_watcher() {
  std::thread& thread = watcher_thread();
  if (!thread.joinable()) return;
  watcher_shared().request_stop();
  // A read that is under way ends within UI Automation's shortened timeout; a
  // thread still held past this is left to end with the process.
  if (watcher_shared().wait_finished(std::chrono::milliseconds(3000))) {
    thread.join();
  } else {
    thread.detach();
  }
}

}  // namespace brivan
