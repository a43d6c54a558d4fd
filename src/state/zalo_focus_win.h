#pragma once
// Handing the keyboard to the selected account's Zalo window: the focus to the
// embedded one, the foreground to the attached one. A move waits for the
// threads of both the window losing the keyboard and the one gaining it, so
// each is probed first and the keyboard moves on the answers; only a click into
// the embedded window, whose thread waits for Brivan then, moves it at once.
#include <windows.h>

namespace brivan {

struct AppState;

// The focus goes on to the selected Zalo window, from the message loop, while
// the main window is in front and takes input. Returns at once.
void request_zalo_focus();

// What the request runs: probes the windows involved and returns; the focus
// moves on their answers.
void focus_selected_zalo();

// The embedded selected Zalo takes the focus now if its thread answers at once
// (20 ms at most) and nothing but Brivan has the keyboard; false otherwise,
// and nothing moved.
bool focus_zalo_that_answers(AppState& state);

// A mouse button went down in the embedded Zalo window, whose thread waits for
// Brivan to take the notice: the window takes the keyboard focus now, before
// the page takes its own focus (Chromium gives the page focus on the button
// down without calling SetFocus, and its input method composes only for a page
// that gained focus while its window had the keyboard). The move waits for
// Zalo's thread, which answers while it waits, and for nobody else.
void focus_clicked_zalo(HWND pane);

}  // namespace brivan
