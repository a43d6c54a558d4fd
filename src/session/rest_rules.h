#pragma once
// Accounts that rest: their Zalo is ended the gentle way to give its memory and
// processor back, and it opens again as soon as the user chooses the account.
// Which accounts may rest, and when one rests by itself.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/wall_time.h"
#include "session/tick_outcome.h"
#include "session/zalo_windows.h"
#include "state/app_core.h"

namespace brivan {

// An account the user looked at this lately is in use: it never rests by itself.
inline constexpr int kInUseMinutes = 10;

// How long a check-in gives Zalo to sign in and fetch what came meanwhile.
inline constexpr int kCheckInSeconds = 90;

enum class RestRefusal {
  NotRunning,    // no Zalo window to end
  Selected,      // the user has it in front
  Unread,        // it has messages the user has not read
  OtherWindows,  // a call, an image viewer, a file being sent
  NeverRest,     // "Không bao giờ cho nghỉ"
  InUse,         // in view within the last kInUseMinutes: only for resting by itself
  SignInNeeded,  // a check-in found it signed out: it stays in sight until signed in
};

// Whether the account has a Zalo window of its own other than its main one.
using OtherWindowsCheck = std::function<bool(const std::string& account_id)>;

// Asks `windows` whether the account's Zalo shows a window of its own beside its main one.
OtherWindowsCheck other_zalo_windows(AppCore& core, ZaloWindows& windows);

// Why the account may not rest now; nothing when it may. The user's own "Cho
// nghỉ ngay" (`by_user`) is refused for the same reasons, except its use lately.
std::optional<RestRefusal> rest_refusal(const AppCore& core, const std::string& account_id, MonotonicTime now,
                                        bool by_user, const OtherWindowsCheck& other_windows);

// Notes that the selected account is in view now, while the user can see it.
void note_in_view(AppCore& core, MonotonicTime now);

// The running accounts that rest by themselves now: each has been out of view
// (or open without being looked at) for its own "rest_after_minutes", and may.
std::vector<std::string> accounts_due_to_rest(const AppCore& core, MonotonicTime now,
                                              const OtherWindowsCheck& other_windows);

// Windows is low on memory: the account to rest for it, one at a time (none
// while a Zalo is still ending). Only an account the user lets rest by itself,
// and that may rest now: of those, the one out of view longest.
std::optional<std::string> account_to_rest_for_memory(const AppCore& core, MonotonicTime now,
                                                      const OtherWindowsCheck& other_windows);

// The resting account to check in now: none while one is checking in; else, of
// those due, the one that has waited longest since its last check. Due is
// counted on the calendar clock, so the time the PC slept counts, and after a
// sleep the overdue ones come one after another.
std::optional<std::string> account_to_check_in(const AppCore& core, WallTime now);

// What the check-in under way comes to: it goes on; the account stays awake
// (new messages came, or the user chose it); it stays awake to be signed in
// again (its time is up and Zalo shows no conversation list); or it rests
// again (nothing new within kCheckInSeconds, or its Zalo did not stay open).
enum class CheckInEnd { Going, Awake, SignIn, RestAgain };
CheckInEnd check_in_end(const AppCore& core, MonotonicTime now);

// The tick's part: notes the account in view (while Brivan is `in_front`), and
// asks for the rests that are due, for the end of the check-in under way or for
// the next one.
void follow_rests(AppCore& core, ZaloWindows& windows, MonotonicTime now, bool in_front, TickOutcome& out);

// The watcher's latest word on which accounts' Zalo shows no conversation
// list; an account it finds a list for again is signed in (the tick's look at
// the rows then repaints them). The accounts signed in again.
std::vector<std::string> note_lists_missing(AppCore& core, std::set<std::string> missing);

// The account rests from now: nothing opens it by itself, and its row says so.
// Its Zalo has been told to end (the gentle way) by the caller; `held` is what
// that Zalo held when last measured, if it was.
void note_rest(AppCore& core, const std::string& account_id, WallTime now, std::optional<std::uint64_t> held);

}  // namespace brivan
