#pragma once
// The session commands and the 400 ms supervision tick, on the UI thread.
#include <string>

#include "session/tick_outcome.h"

namespace brivan {

struct AppState;

void run_session_tick(AppState& state);

// The outcome is a new session, or a message in open_errors; either way a log
// line and a repaint. Nothing happens when the account already has a session.
void launch_session(AppState& state, const std::string& account_id);

// Open and retry: forget the last failure, then launch.
void open_session(AppState& state, const std::string& account_id);
// Tells the account's Zalo to end and returns: the tick notes when its processes
// are gone. Cancels a restart that waits for its old Zalo to go.
void stop_session(AppState& state, const std::string& account_id);
// Lets the account rest: its Zalo told to end the gentle way, its row saying it
// rests. The user's "Cho nghỉ ngay" is refused (nothing done) when the account
// may not rest; the tick's own rests were checked by the tick.
void rest_session(AppState& state, const std::string& account_id, RestReason reason);
// Whether "Cho nghỉ ngay" may rest the account now.
bool may_rest_now(AppState& state, const std::string& account_id);
// Quitting: tells every Zalo to end, without waiting.
void begin_quit(AppState& state);
// Finishes the endings that may be finished; true once nothing is ending.
bool finish_quit(AppState& state);
// Looks for the session's window again, hidden ones with a title included.
void reattach_session(AppState& state, const std::string& account_id);
// Switches between embedding windows in the pane and attaching them over it.
void set_display_mode(AppState& state, bool embedded);

// Everything after the user confirmed the deletion: the session ends, the
// account's folder goes (only when the account has a folder of its own, and once
// its Zalo is gone), its picture and its configuration entry, written at once;
// the selection moves on.
void delete_account(AppState& state, const std::string& id);

}  // namespace brivan
