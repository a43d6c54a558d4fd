#include "state/config_saving_win.h"

#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "state/app_state_win.h"
#include "state/config_saving.h"
#include "store/config_store_win.h"

namespace brivan {

void config_changed(AppState& state) {
  if (note_config_change(state.saving)) {
    SetTimer(state.main_window, SAVE_TIMER, static_cast<UINT>(kSaveDelay.count()), nullptr);
  }
}

namespace {

// Writes config.json, unless it could not be read at start; a failure keeps the
// change pending and has the timer try again, or tries again here after a
// pause where the caller cannot wait for the timer.
bool write_config(AppState& state, SaveRetry retry) {
  if (state.config_unreadable) return false;
  std::optional<std::string> failure = save_config(state.config);
  if (failure && retry == SaveRetry::after_a_pause) {
    Sleep(static_cast<DWORD>(kSaveRetryDelay.count()));
    failure = save_config(state.config);
    if (failure) note_save_result(state.saving, failure);  // the first try counts too
  }
  // Brivan's own write is no edit by somebody else.
  if (!failure) state.config_stamp = config_file_stamp(data_dir());
  const SaveOutcome outcome = note_save_result(state.saving, failure);
  if (outcome.log) log_line(*outcome.log);
  if (outcome.retry_in) SetTimer(state.main_window, SAVE_TIMER, static_cast<UINT>(outcome.retry_in->count()), nullptr);
  return !failure;
}

}  // namespace

bool save_config_now(AppState& state, SaveRetry retry) {
  take_save_now(state.saving);
  return write_config(state, retry);
}

void on_save_timer(AppState& state) {
  KillTimer(state.main_window, SAVE_TIMER);
  if (take_timed_save(state.saving)) write_config(state, SaveRetry::by_timer);
}

}  // namespace brivan
