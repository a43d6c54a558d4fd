#pragma once
// Starting one account's Zalo in its own profile folder and job object.
#include <windows.h>

#include <string>

#include "session/session.h"

namespace brivan {

struct AppState;

JobHandle make_job_handle(HANDLE job);

// The outcome is a new session, or a message in open_errors; either way a log
// line and a repaint. Nothing happens when the account already has a session.
void launch_session(AppState& state, const std::string& account_id);

}  // namespace brivan
