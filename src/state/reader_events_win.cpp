#include "state/reader_events_win.h"

#include <utility>
#include <vector>

#include "base/ui_tasks_win.h"
#include "state/accessible_tree.h"
#include "state/app_state_win.h"

namespace brivan {

void tell_readers(AppState& state, DWORD event, long id) {
  if (state.untold_events.empty()) post_ui_task(raise_untold_events);
  state.untold_events.emplace_back(event, id);
}

void raise_untold_events() {
  HWND main = nullptr;
  std::vector<std::pair<DWORD, long>> events;
  if (auto state = borrow_state()) {
    main = state->main_window;
    events = std::exchange(state->untold_events, {});
  } else {
    // Busy: the handler that holds the state posts nothing more; try again
    // from the loop once it is free.
    run_with_state([](AppState&) { post_ui_task(raise_untold_events); });
    return;
  }
  for (const auto& [event, id] : events) NotifyWinEvent(event, main, OBJID_CLIENT, id);
}

// The selection (and the focus, when the main window has the keyboard), a
// row's name, its status or unread number.
void announce_view_changes(AppState& state) {
  const bool keyboard_here = GetFocus() == state.main_window;
  for (const AccessibleChange& c : accessible_changes(state.announced, state.view, state.accessible_ids)) {
    switch (c.kind) {
      case AccessibleChange::Kind::Selection:
        tell_readers(state, EVENT_OBJECT_SELECTION, c.id);
        if (keyboard_here) tell_readers(state, EVENT_OBJECT_FOCUS, c.id);
        break;
      case AccessibleChange::Kind::Name: tell_readers(state, EVENT_OBJECT_NAMECHANGE, c.id); break;
      case AccessibleChange::Kind::Value: tell_readers(state, EVENT_OBJECT_VALUECHANGE, c.id); break;
    }
  }
  state.announced = state.view;
}

}  // namespace brivan
