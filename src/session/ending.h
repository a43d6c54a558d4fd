#pragma once
// Ending a session without waiting for it: Zalo's processes in its job are told
// to end and the session is set aside; the tick finishes it once its processes are gone (or
// after a few seconds), and only then starts what must not meet them: a new
// Zalo on the same folder, or the removal of the folder.
#include <chrono>
#include <string>

#include "session/tick_outcome.h"
#include "session/zalo_windows.h"
#include "state/app_core.h"

namespace brivan {

// How long Zalo is given to save and end by itself once told to; then what is
// left of it is ended. A quit tells all at once, so it waits as long.
inline constexpr std::chrono::seconds kEndingLimit{5};

// Before a session's job is closed: the programs a chat opened in it (a browser,
// Word) are left running, and the log names them. True when there were some.
bool leave_other_programs(const std::string& account_id, Session& session, ZaloWindows& windows);

// Sets the account's session aside as ending, Zalo's processes already told to end; for
// an account that is ending already, drops what was to follow.
void begin_ending(AppCore& core, const std::string& account_id, MonotonicTime now);

// Sets what follows the account's ending; false when the account is not ending.
bool follow_ending(AppCore& core, const std::string& account_id, AfterEnd then);

// Finishes every ending whose processes are gone or whose time is up: logs it,
// leaves the programs a chat opened and closes its job; returns what follows.
TickOutcome finish_endings(AppCore& core, ZaloWindows& windows, MonotonicTime now);

// Quitting: every session is set aside as ending (their Zalos already told to
// end), nothing opens any more, and a deleted account's folder still goes. The
// program closes once nothing is ending, at most kEndingLimit later.
void end_every_session(AppCore& core, MonotonicTime now);

}  // namespace brivan
