#pragma once
// Placing the Zalo windows: the selected one in the pane, the others parked,
// each when its thread answers, so that no busy Zalo holds Brivan up.
#include <windows.h>

#include "zalo/window_search.h"

namespace brivan {

struct AppState;

// Shows the selected account's Zalo window in the pane and parks the others. A
// placement that waits for a window's thread is made when that window next
// answers (`answered`, from the answer's handler), so that no busy Zalo holds
// Brivan up; a window that does not answer is placed without waiting, or not at all.
void reposition_sessions(AppState& state, WindowId answered = 0);
// Shows or parks the window now when its thread answers at this moment (an
// embedded one that does not is placed once it next answers).
void place_hosted_window(AppState& state, WindowId window, bool shown, bool asynchronously = false);
// Hides the host of every embedded window that does not respond, so that no
// repaint or resize of the main window waits for it; placing it when it answers
// again shows the host.
void hide_unanswering_windows(const AppState& state);
// Probes the window's thread without waiting, once send_probes sends what is
// queued: the answer, through the message loop, marks the session's window as
// answering (note_probe_answered) and places it if a placement passed it by.
void probe_window(HWND window);

}  // namespace brivan
