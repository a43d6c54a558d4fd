#pragma once
// When config.json is written: a second after the first change not yet on disk,
// or at once where nothing may wait.
namespace brivan {

struct AppState;

// The configuration changed: config.json follows within a second.
void config_changed(AppState& state);
// How a write that must happen now is tried again when it fails (the file held
// by another program for a moment): by the save timer, as a change is, or once
// more after a short pause, where nothing later would write it (quitting, the
// end of the Windows session) or a decision hangs on it (the folders' move).
enum class SaveRetry { by_timer, after_a_pause };

// Writes the configuration now, changed or not, and nothing waits any longer:
// before quitting, at the end of the Windows session, and before another
// program may read the file. False when config.json was not written.
bool save_config_now(AppState& state, SaveRetry retry = SaveRetry::by_timer);
// SAVE_TIMER fired.
void on_save_timer(AppState& state);

}  // namespace brivan
