#include "state/placement_win.h"

#include <chrono>

#include "state/app_state_win.h"
#include "state/placement.h"
#include "zalo/hosting_win.h"
#include "zalo/process_pace_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {

namespace {

// A Zalo window's answer to its probe, delivered on Brivan's thread by its
// message loop.
void on_window_answer(HWND window) {
  run_with_state([window](AppState& state) {
    if (note_probe_answered(state, to_window_id(window))) reposition_sessions(state, to_window_id(window));
  });
}

}  // namespace

void probe_window(HWND window) { queue_probe(window, on_window_answer); }

namespace {

// The account coming into view runs at full speed again before its window is
// shown; the tick sets the others to the background.
void pace_selected_in_front(AppState& state) {
  const auto id = selected_account_id(state);
  if (!id || !IsWindowVisible(state.main_window) || IsIconic(state.main_window)) return;
  const auto it = state.sessions.find(*id);
  if (it == state.sessions.end() || it->second.paced_background != true) return;
  Session& s = it->second;
  s.paced = zalo_process_ids(s);
  s.paced_background = false;
  pace_processes(s.paced, false);
}

}  // namespace

void reposition_sessions(AppState& state, WindowId answered) {
  const auto now = std::chrono::steady_clock::now();
  pace_selected_in_front(state);
  // An answer places only the window that gave it: the others wait for theirs.
  for (const WindowPlacement& p : plan_placements(state, answered)) {
    HWND window = to_hwnd(p.window);
    if (!p.asynchronous && !answered) {
      if (place_on_answer(state, p.window, now)) probe_window(window);
    } else {
      place_hosted_window(state, p.window, p.placement == Placement::Show, p.asynchronous);
    }
  }
  send_probes();
  hide_unanswering_windows(state);
}

void place_hosted_window(AppState& state, WindowId w, bool shown, bool asynchronously) {
  HWND window = to_hwnd(w);
  const bool placed =
      shown ? show_hosted_window(window, state.config.embed, state.pane_window, state.main_window, asynchronously)
            : park_hosted_window(window, state.config.embed, state.pane_window, asynchronously);
  // Busy again since its last answer: placed on its next one.
  if (!placed && place_on_answer(state, w, std::chrono::steady_clock::now())) probe_window(window);
}

void hide_unanswering_windows(const AppState& state) {
  if (!state.config.embed) return;
  for (const auto& [id, session] : state.sessions) {
    if (!session.window || !session.not_responding) continue;
    hide_host(to_hwnd(session.window));
  }
}

}  // namespace brivan
