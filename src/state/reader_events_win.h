#pragma once
// What screen readers are told of the main window's accounts as the view changes.
#include <windows.h>

namespace brivan {

struct AppState;

// Has screen readers told of the event on the main window's child `id` from the
// message loop, once the state is free: a reader's hook may ask the object
// during NotifyWinEvent, and the object reads the state. raise_untold_events is
// that task.
void tell_readers(AppState& state, DWORD event, long id);
void raise_untold_events();

// Tells screen readers what changed in the view since they were last told;
// repaint calls it.
void announce_view_changes(AppState& state);

}  // namespace brivan
