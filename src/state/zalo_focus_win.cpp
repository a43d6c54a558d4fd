#include "state/zalo_focus_win.h"

#include <windows.h>

#include "base/ui_tasks_win.h"
#include "state/app_state_win.h"
#include "zalo/hosting_win.h"
#include "zalo/window_probes_win.h"

namespace brivan {
namespace {

// Not while a dialog or message box of ours has the main window disabled.
bool may_focus_zalo(HWND main) { return GetForegroundWindow() == main && IsWindowEnabled(main); }

// Whether the window's thread takes a message right now; waits 20 ms at most.
// An answer that came through the queue may be some milliseconds old, enough for
// a Chromium thread to have turned busy again.
bool answers_now(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20, &result) != 0;
}

void probe_now(HWND window, ProbeAnswer on_answer) {
  queue_probe(window, std::move(on_answer));
  send_probes();
}

// Zalo answered the probe sent before the focus moves to it: its thread is
// taking messages at this moment, so the focus move, which waits for that
// thread, is over at once.
void on_focus_answer(HWND zalo) {
  run_with_state([zalo](AppState& state) {
    if (selected_zalo_window(state) != zalo || !may_focus_zalo(state.main_window)) return;
    if (answers_now(zalo)) {
      focus_hosted_window(zalo);
    } else {
      probe_now(zalo, on_focus_answer);
    }
  });
}

// The window losing the focus is told so, which waits for its thread too: on
// its answer the focus comes to the main window, and the window gaining it is
// probed. Each move then waits only for a window that has just answered.
void on_losing_focus_answer(HWND losing, HWND gaining) {
  run_with_state([losing, gaining](AppState& state) {
    if (GetFocus() == losing && may_focus_zalo(state.main_window)) {
      if (!answers_now(losing)) {
        probe_now(losing, [gaining](HWND losing) { on_losing_focus_answer(losing, gaining); });
        return;
      }
      SetFocus(state.main_window);
    }
    probe_now(gaining, on_focus_answer);
  });
}

}  // namespace

void request_zalo_focus() { post_ui_task(focus_selected_zalo); }

// A Zalo that answered its last probe may be busy again by now, and so may the
// one that has the focus: each is probed first, and the focus moves on their
// answers; Brivan does not wait meanwhile.
void focus_selected_zalo() {
  run_with_state([](AppState& state) {
    if (!may_focus_zalo(state.main_window)) return;
    HWND gaining = selected_zalo_window(state);
    if (!gaining) return;
    HWND losing = GetFocus();
    if (losing && losing != gaining && GetWindowThreadProcessId(losing, nullptr) != GetCurrentThreadId()) {
      probe_now(losing, [gaining](HWND losing) { on_losing_focus_answer(losing, gaining); });
    } else {
      probe_now(gaining, on_focus_answer);
    }
  });
}

}  // namespace brivan
