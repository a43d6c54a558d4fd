#pragma once
// Zalo updating itself, seen from the tick: every account's Zalo ends at once,
// Zalo.exe changes, and one copy comes back inside the job of the account the
// update started from. The accounts are not stopped for that: they read "Zalo
// đang cập nhật…" and open again once Zalo.exe has settled, and the copy the
// updater started is taken back by its account. One copy per account, never two.
#include <chrono>
#include <string>

#include "session/zalo_windows.h"
#include "state/app_core.h"

namespace brivan {

// An installer ends every Zalo first and replaces Zalo.exe after: a change
// this soon after an exit is the update that ended it.
inline constexpr std::chrono::seconds kExitRemembered{30};
// Zalo.exe the same for this long: the installer is done with it.
inline constexpr std::chrono::seconds kUpdateSettled{10};

// The session whose Zalo ended by itself is remembered for a while, with its
// job when other programs are left in it (an updater may be one). True when an
// update is under way: the account opens again after it, and its exit is no
// failure.
bool note_exit(AppCore& core, const std::string& account_id, Session session, bool programs_left, MonotonicTime now);

// Once a tick: a Zalo back in a remembered job goes to its account (or ends,
// when the account has another); Zalo.exe changing under ended accounts begins
// an update, and its settling queues them to open again.
void watch_zalo_update(AppCore& core, ZaloWindows& windows, MonotonicTime now);

}  // namespace brivan
