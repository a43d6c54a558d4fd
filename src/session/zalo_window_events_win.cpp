#include "session/zalo_window_events_win.h"

#include <windows.h>

#include "base/ui_tasks_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "zalo/window_id_win.h"

namespace brivan {
namespace {

// One tick asked for at a time: a Zalo showing several windows at once (its
// menus and tooltips are top-level windows too) costs one.
thread_local bool tick_asked = false;

// A process of an account's Zalo, as far as the sessions know their processes.
bool accounts_zalo(const AppState& state, DWORD pid) {
  for (const auto& [id, s] : state.sessions) {
    const auto known = s.zalo_process.find(pid);
    if (s.pid == pid || (known != s.zalo_process.end() && known->second)) return true;
  }
  return false;
}

void CALLBACK on_zalo_window_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (tick_asked || !window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  {
    // Held by a handler further up: the tick's own round comes soon enough.
    auto state = borrow_state();
    if (!state || state->quitting || !accounts_zalo(*state, pid)) return;
    if (event == EVENT_SYSTEM_FOREGROUND && window == selected_zalo_window(*state)) return;
  }
  tick_asked = true;
  post_ui_task([] {
    tick_asked = false;
    if (auto state = borrow_state(); state && !state->quitting) run_session_tick(*state);
  });
}

}  // namespace

void listen_to_zalo_windows(AppState& state) {
  constexpr DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
  state.zalo_show_hook.reset(
      SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, on_zalo_window_event, 0, 0, flags));
  state.zalo_foreground_hook.reset(
      SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, on_zalo_window_event, 0, 0, flags));
}

}  // namespace brivan
