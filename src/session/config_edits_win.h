#pragma once
// config.json edited by hand while Brivan runs, followed by the tick.
namespace brivan {

struct AppState;

// Every few seconds: when somebody else has written config.json since Brivan
// last read or wrote it, it is read again. A valid edit replaces the running
// configuration (accounts it removed are stopped, their folders left alone; a
// new display mode is switched to); a broken one is logged and copied aside,
// and the running configuration stays. Only a file Brivan has read or written
// this run, and not while the file could not be read at start.
void follow_config_edits(AppState& state);

}  // namespace brivan
