#pragma once
// When config.json is written: a second after the first change not yet on disk,
// or at once where nothing may wait.
namespace brivan {

struct AppState;

// The configuration changed: config.json follows within a second.
void config_changed(AppState& state);
// Writes the configuration now, changed or not, and nothing waits any longer:
// before quitting, at the end of the Windows session, and before another
// program may read the file. False when config.json was not written.
bool save_config_now(AppState& state);
// SAVE_TIMER fired.
void on_save_timer(AppState& state);

}  // namespace brivan
