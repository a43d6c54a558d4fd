#pragma once
// Handing the keyboard focus to the selected account's embedded Zalo window. A
// focus move waits for the threads of both the window losing the focus and the
// one gaining it, so each is probed first and the focus moves on the answers.

namespace brivan {

// The focus goes on to the selected Zalo window, from the message loop, while
// the main window is in front and takes input. Returns at once.
void request_zalo_focus();

// What the request runs: probes the windows involved and returns; the focus
// moves on their answers.
void focus_selected_zalo();

}  // namespace brivan
