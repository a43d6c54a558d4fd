#pragma once
// Showing a Zalo window inside the content pane (embedded: a borderless child of
// a host window of ours in the pane) or over it (attached: a framed top-level
// window owned by the main window), and keeping the other accounts' windows out
// of view.
#include <windows.h>

#include "zalo/session.h"

namespace brivan {

// "nhúng" or "gắn kèm", as the log names the modes.
const char* display_mode_name(bool embedded);

// Takes the candidate as the session's window, hosts it, and shows it (selected)
// or parks it. The keyboard is left where it is: a focus move waits for Zalo's
// thread, so moving it to the selected Zalo is the caller's to ask for.
void adopt_window(Session& session, const WindowCandidate& candidate, bool embedded, HWND pane, HWND main,
                  bool selected);
void host_window(Session& session, bool embedded, HWND pane, HWND main);
// Undoes what host_mode says is applied.
void release_window(Session& session);
// Asynchronously: without waiting for the window's thread, for a window that
// does not respond. Otherwise an embedded window is moved only if its thread
// answers at this moment: false when it did not, and nothing moved.
[[nodiscard]] bool show_hosted_window(HWND window, bool embedded, HWND pane, HWND main, bool asynchronously = false);
[[nodiscard]] bool park_hosted_window(HWND window, bool embedded, HWND pane, bool asynchronously = false);
// Takes a minimised or maximised window back to its normal size where it is
// shown, never on the desktop: an embedded window inside its host, without
// activating it; an attached window over the pane.
void restore_hosted_window(HWND window, bool embedded, HWND pane);

// The embedded window's host, or nothing.
HWND host_of(HWND window);
// Hides the host of a window that does not respond, a call on our own window
// only: a hidden window is never painted, so no repaint or resize of ours sends
// the Zalo window a message that would wait for it.
void hide_host(HWND window);

// The embedded Zalo window shown in the pane's client area (the selected
// account's, in its host, filling it), or nothing; read from the windows alone.
HWND embedded_window_in_view(HWND pane);
// Before the main window moves or changes size, which repaints what it uncovers
// of that window and so waits for Zalo's thread: a window that does not answer
// within 20 ms is hidden with its host first. That window, or nothing.
HWND set_aside_if_silent(HWND pane);

// Gives the window the keyboard, as Windows does for one that is ours: the
// embedded one takes the keyboard focus, the attached one comes to the
// foreground. Chromium takes no activation message for a child window, and an
// attached one hears its activation from Windows, so none is sent.
void focus_hosted_window(HWND window, bool embedded);

}  // namespace brivan
