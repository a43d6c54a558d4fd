#include "ui/zalo_focus_win.h"

#include "state/app_state_win.h"
#include "zalo/hosting_win.h"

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

// Zalo answered the question asked before the focus moves to it: its thread is
// taking messages at this moment, so the focus move, which waits for that
// thread, is over at once.
void CALLBACK on_focus_answer(HWND zalo, UINT, ULONG_PTR, LRESULT) {
  run_with_state([zalo](AppState& state) {
    if (selected_zalo_window(state) != zalo || !may_focus_zalo(state.main_window)) return;
    if (answers_now(zalo)) {
      focus_hosted_window(zalo);
    } else {
      SendMessageCallbackW(zalo, WM_NULL, 0, 0, on_focus_answer, 0);
    }
  });
}

// The window losing the focus is told so, which waits for its thread too: on
// its answer the focus comes to the main window, and the window gaining it is
// asked. Each move then waits only for a window that has just answered.
void CALLBACK on_losing_focus_answer(HWND losing, UINT, ULONG_PTR gaining, LRESULT) {
  run_with_state([losing, gaining = reinterpret_cast<HWND>(gaining)](AppState& state) {
    if (GetFocus() == losing && may_focus_zalo(state.main_window)) {
      if (!answers_now(losing)) {
        SendMessageCallbackW(losing, WM_NULL, 0, 0, on_losing_focus_answer, reinterpret_cast<ULONG_PTR>(gaining));
        return;
      }
      SetFocus(state.main_window);
    }
    SendMessageCallbackW(gaining, WM_NULL, 0, 0, on_focus_answer, 0);
  });
}

}  // namespace

// A Zalo that answered its last question may be busy again by now, and so may
// the one that has the focus: each is asked first, and the focus moves on their
// answers; Brivan does not wait meanwhile.
LRESULT on_focus_zalo(HWND window) {
  auto state = borrow_state();
  if (!state || !may_focus_zalo(window)) return 0;
  HWND gaining = selected_zalo_window(*state);
  if (!gaining) return 0;
  HWND losing = GetFocus();
  if (losing && losing != gaining && GetWindowThreadProcessId(losing, nullptr) != GetCurrentThreadId()) {
    SendMessageCallbackW(losing, WM_NULL, 0, 0, on_losing_focus_answer, reinterpret_cast<ULONG_PTR>(gaining));
  } else {
    SendMessageCallbackW(gaining, WM_NULL, 0, 0, on_focus_answer, 0);
  }
  return 0;
}

}  // namespace brivan
