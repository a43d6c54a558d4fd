#pragma once
// The session commands and the 400 ms supervision tick, on the UI thread.
#include <string>

namespace brivan {

struct AppState;

void run_session_tick(AppState& state);

// The outcome is a new session, or a message in open_errors; either way a log
// line and a repaint. Nothing happens when the account already has a session.
void launch_session(AppState& state, const std::string& account_id);

// Open and retry: forget the last failure, then launch.
void open_session(AppState& state, const std::string& account_id);
// Ends the account's Zalo and waits up to 3 s for its processes to go.
void stop_session(AppState& state, const std::string& account_id);
// Looks for the session's window again, hidden ones with a title included.
void reattach_session(AppState& state, const std::string& account_id);
// Switches between embedding windows in the pane and attaching them over it.
void set_display_mode(AppState& state, bool embedded);

// Everything after the user confirmed the deletion: the session ends, the
// account's folder goes (only when the account has a folder of its own), then
// its picture and its configuration entry, written at once; the selection moves on.
void delete_account(AppState& state, const std::string& id);

}  // namespace brivan
