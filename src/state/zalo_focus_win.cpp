#include "state/zalo_focus_win.h"

#include <windows.h>

#include "base/ui_tasks_win.h"
#include "state/app_state_win.h"
#include "zalo/hosting_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"

namespace brivan {
namespace {

// Whether the foreground is Brivan's, through its main window or an attached
// Zalo window over it; not while a dialog or message box of ours has the main
// window disabled, nor while a menu of ours is open or the main window is
// being moved or sized (a window coming forward would end either).
bool may_focus_zalo(const AppState& state) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (GetGUIThreadInfo(GetCurrentThreadId(), &gui) && (gui.flags & (GUI_INMENUMODE | GUI_INMOVESIZE))) return false;
  if (!IsWindowEnabled(state.main_window)) return false;
  HWND front = GetForegroundWindow();
  if (front == state.main_window) return true;
  if (state.config.embed) return false;
  for (const auto& [id, session] : state.sessions) {
    if (to_hwnd(session.window) == front) return true;
  }
  return false;
}

// The window that has the keyboard now, as the mode hands it on: the focus
// inside the main window, or the attached window in front.
HWND keyboard_holder(const AppState& state) { return state.config.embed ? GetFocus() : GetForegroundWindow(); }

void probe_now(HWND window, ProbeAnswer on_answer) {
  queue_probe(window, std::move(on_answer));
  send_probes();
}

void on_losing_focus_answer(HWND losing, HWND gaining);
void on_focus_answer(HWND zalo);

// The keyboard goes to the gaining Zalo in steps that each wait only for a
// window that has just answered: another Zalo that has it now is told first.
void hand_keyboard_to(const AppState& state, HWND gaining) {
  HWND losing = keyboard_holder(state);
  if (losing && losing != gaining && GetWindowThreadProcessId(losing, nullptr) != GetCurrentThreadId()) {
    probe_now(losing, [gaining](HWND losing) { on_losing_focus_answer(losing, gaining); });
  } else {
    probe_now(gaining, on_focus_answer);
  }
}

// Zalo answered the probe sent before the keyboard moves to it: its thread is
// taking messages at this moment, so the move, which waits for that thread, is
// over at once. Unless, embedded, another Zalo has taken the focus meanwhile (a
// hand-over begun before this one ended): that one is told first.
void on_focus_answer(HWND zalo) {
  run_with_state([zalo](AppState& state) {
    if (selected_zalo_window(state) != zalo || !may_focus_zalo(state)) return;
    HWND holder = GetFocus();
    if (state.config.embed && holder && holder != zalo &&
        GetWindowThreadProcessId(holder, nullptr) != GetCurrentThreadId()) {
      hand_keyboard_to(state, zalo);
    } else if (answers_now(zalo)) {
      focus_hosted_window(zalo, state.config.embed);
    } else {
      probe_now(zalo, on_focus_answer);
    }
  });
}

// The window losing the keyboard is told so, which waits for its thread too: on
// its answer the embedded one gives the focus to the main window (an attached
// one is deactivated by Windows as the next comes forward), and the window
// gaining it is probed. Each move then waits only for a window that has just
// answered.
void on_losing_focus_answer(HWND losing, HWND gaining) {
  run_with_state([losing, gaining](AppState& state) {
    if (keyboard_holder(state) == losing && may_focus_zalo(state)) {
      if (!answers_now(losing)) {
        probe_now(losing, [gaining](HWND losing) { on_losing_focus_answer(losing, gaining); });
        return;
      }
      if (state.config.embed) SetFocus(state.main_window);
    }
    probe_now(gaining, on_focus_answer);
  });
}

}  // namespace

void request_zalo_focus() { post_ui_task(focus_selected_zalo); }

// A Zalo that answered its last probe may be busy again by now, and so may the
// one that has the keyboard: each is probed first, and the keyboard moves on
// their answers; Brivan does not wait meanwhile.
void focus_selected_zalo() {
  run_with_state([](AppState& state) {
    if (!may_focus_zalo(state)) return;
    if (HWND gaining = selected_zalo_window(state)) hand_keyboard_to(state, gaining);
  });
}

bool focus_zalo_that_answers(AppState& state) {
  HWND zalo = state.config.embed ? selected_zalo_window(state) : nullptr;
  HWND holder = GetFocus();
  const bool ours = !holder || GetWindowThreadProcessId(holder, nullptr) == GetCurrentThreadId();
  if (!zalo || !(ours || holder == zalo) || !may_focus_zalo(state) || !answers_now(zalo)) return false;
  SetFocus(zalo);
  return true;
}

void focus_clicked_zalo(HWND pane) {
  // Read from the windows, not the state, which the click may find busy.
  HWND zalo = embedded_window_in_view(pane);
  HWND holder = GetFocus();
  if (!zalo || holder == zalo) return;
  // The keyboard on another account's Zalo (a hand-over still under way)
  // leaves it only when that one answers, at once or on a probe's answer.
  if (holder && GetWindowThreadProcessId(holder, nullptr) != GetCurrentThreadId() && !answers_now(holder)) {
    request_zalo_focus();
    return;
  }
  SetFocus(zalo);
}

}  // namespace brivan
