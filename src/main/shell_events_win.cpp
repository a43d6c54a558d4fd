#include "main/shell_events_win.h"

#include <algorithm>
#include <chrono>

#include "actions/quit_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/notifications_win.h"
#include "tray/tray_win.h"
#include "watcher/watcher_win.h"
#include "zalo/window_id_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {
namespace {

// The shell's registered message ids; 0 until registered. Only the UI thread
// reads them.
struct ShellMessages {
  UINT shell_hook = 0;
  UINT taskbar_created = 0;
  UINT taskbar_button_created = 0;
};
thread_local ShellMessages shell_messages;

// A Zalo window asked the taskbar to flash: the account whose Zalo it is may
// have a new message, which the tick treats as one if the watcher does not
// report it.
void record_flash(HWND flashing) {
  auto state = borrow_state();
  if (!state || !flashing || flashing == state->main_window) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(flashing, &pid);
  for (auto& [id, session] : state->sessions) {
    const auto pids = zalo_process_ids(session);
    if (to_hwnd(session.window) != flashing && std::find(pids.begin(), pids.end(), pid) == pids.end()) continue;
    WindowsNotifications desk(*state);
    // The watcher may name the conversation before the fallback.
    if (note_flash(*state, desk, id, std::chrono::steady_clock::now())) watcher_shared().wake(id);
    return;
  }
}

LRESULT on_shell_hook(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == HSHELL_FLASH) record_flash(reinterpret_cast<HWND>(lparam));
  return 0;
}

// The icon (when it is gone, or may be), its tooltip and the taskbar's number
// put back; quitting took the icon away for good.
void put_back_in_shell(HWND window, bool icon_gone) {
  auto state = borrow_state();
  if (!state || state->quitting) return;
  if (icon_gone) state->tray.shown = false;
  add_tray_icon(state->tray, window, std::chrono::steady_clock::now());
  WindowsNotifications desk(*state);
  update_tray_tooltip(*state, desk);
  state->taskbar_badge.reapply(window);
}

// Explorer restarted: its new notification area holds no icon of ours.
LRESULT on_taskbar_created(HWND window) {
  put_back_in_shell(window, true);
  return 0;
}

LRESULT on_taskbar_button_created(HWND window) {
  if (auto state = borrow_state()) state->taskbar_badge.reapply(window);
  return 0;
}

}  // namespace

// Back from sleep: the tick looks at once (a Zalo may have ended meanwhile, and
// the next tick may be seconds away), and the icon is put back should the shell
// have lost it.
LRESULT on_power_event(HWND window, WPARAM event) {
  if (event != PBT_APMRESUMEAUTOMATIC) return TRUE;
  if (auto state = borrow_state(); state && !state->quitting) run_session_tick(*state);
  put_back_in_shell(window, false);
  return TRUE;
}

void register_shell_messages(HWND main) {
  shell_messages.shell_hook = RegisterWindowMessageW(L"SHELLHOOK");
  RegisterShellHookWindow(main);
  shell_messages.taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  shell_messages.taskbar_button_created = RegisterWindowMessageW(L"TaskbarButtonCreated");
}

std::optional<LRESULT> on_registered_shell_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const ShellMessages& m = shell_messages;
  if (m.shell_hook && message == m.shell_hook) return on_shell_hook(wparam, lparam);
  if (m.taskbar_created && message == m.taskbar_created) return on_taskbar_created(window);
  if (m.taskbar_button_created && message == m.taskbar_button_created) return on_taskbar_button_created(window);
  return std::nullopt;
}

// Windows asks whether it may sign the user out or shut down, or an installer
// asks Brivan to close: what changed is written before the process may be ended.
LRESULT on_query_end_session() {
  run_with_state([](AppState& state) { save_config_now(state, SaveRetry::after_a_pause); });
  return TRUE;
}

LRESULT on_end_session_message(HWND window, WPARAM ending) {
  if (ending) on_end_session(window);
  return 0;
}

}  // namespace brivan
