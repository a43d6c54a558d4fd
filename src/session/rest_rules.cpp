/*
 * Decides which accounts rest by themselves, when a resting one opens for a check-in and how that
 * check-in ends. The decisions read AppCore alone, except for a callback that looks at Zalo's
 * windows and is asked last because it costs the most. follow_rests runs them in order once a tick
 * and writes its orders to TickOutcome; it starts and ends no Zalo itself. Spans are multiples of
 * core.minute.
 */
#include "session/rest_rules.h"

#include <algorithm>
#include <utility>

#include "session/session_rules.h"
#include "store/accounts.h"

namespace brivan {
namespace {

bool has_unread(const AppCore& core, const std::string& id, const Session& s) {
  return s.unread_count > 0 || core.unread_accounts.count(id) > 0;
}

// Since when the account has not been looked at: its last moment in view, or
// its Zalo's start when it has not been in view since.
MonotonicTime unseen_since(const AppCore& core, const std::string& id, const Session& s) {
  const auto seen = core.last_in_view.find(id);
  // The later of the two counts: with a last view at 10:00 and a Zalo started at 10:30, the wait
  // runs from 10:30, so an account just reopened is not due at once.
  return seen == core.last_in_view.end() ? s.started : std::max(seen->second, s.started);
}

}  // namespace

// The returned check holds references to both arguments, so it must not outlive them. It looks the
// session up anew at each call, and an account without one has no other windows.
OtherWindowsCheck other_zalo_windows(AppCore& core, ZaloWindows& windows) {
  return [&core, &windows](const std::string& id) {
    const auto it = core.sessions.find(id);
    if (it == core.sessions.end()) return false;
    Session& s = it->second;
    // Only a shown one: Zalo keeps hidden windows of its own for later.
    return windows.find_session_window(windows.job_process_ids(s), false, s.window).has_value();
  };
}

// The first reason that applies is the one given, and the order puts plain lookups before the look
// at windows. The index test in the first line must stay ahead of the read of never_rest.
std::optional<RestRefusal> rest_refusal(const AppCore& core, const std::string& id, MonotonicTime now, bool by_user,
                                        const OtherWindowsCheck& other_windows) {
  const auto session = core.sessions.find(id);
  const auto index = account_index(core.config.accounts, id);
  if (session == core.sessions.end() || !session->second.window || !index) return RestRefusal::NotRunning;
  if (selected_account_id(core) == id) return RestRefusal::Selected;
  if (core.config.accounts[*index].never_rest) return RestRefusal::NeverRest;
  if (has_unread(core, id, session->second)) return RestRefusal::Unread;
  // The user's own order skips both tests here. An account with no entry in last_in_view does not
  // count as in use; one seen 9 minutes ago is refused, one seen 10 minutes ago is not.
  if (!by_user) {
    if (core.sign_in_needed.count(id)) return RestRefusal::SignInNeeded;
    const auto seen = core.last_in_view.find(id);
    if (seen != core.last_in_view.end() && now - seen->second < kInUseMinutes * core.minute) return RestRefusal::InUse;
  }
  // Last: it looks at Zalo's windows.
  if (other_windows(id)) return RestRefusal::OtherWindows;
  return std::nullopt;
}

void note_in_view(AppCore& core, MonotonicTime now) {
  if (const auto id = selected_account_id(core)) core.last_in_view[*id] = now;
}

std::vector<std::string> accounts_due_to_rest(const AppCore& core, MonotonicTime now,
                                              const OtherWindowsCheck& other_windows) {
  std::vector<std::string> due;
  for (const Account& a : core.config.accounts) {
    const auto session = core.sessions.find(a.id);
    // An empty rest_after_minutes means the account does not rest by itself, here or for low
    // memory.
    if (!a.rest_after_minutes || session == core.sessions.end()) continue;
    if (core.check_in && core.check_in->id == a.id) continue;  // the check-in ends it
    // With 30 minutes set and unseen since 12:00, it is passed over at 12:29 and goes on at 12:30.
    // A setting of 5 gets past this line sooner, but rest_refusal still holds an account seen
    // within kInUseMinutes.
    if (now - unseen_since(core, a.id, session->second) < *a.rest_after_minutes * core.minute) continue;
    if (!rest_refusal(core, a.id, now, false, other_windows)) due.push_back(a.id);
  }
  return due;
}

std::optional<std::string> account_to_rest_for_memory(const AppCore& core, MonotonicTime now,
                                                      const OtherWindowsCheck& other_windows) {
  // A Zalo that is ending has yet to give its memory back, so another rest now could be one too
  // many.
  if (!core.ending.empty()) return std::nullopt;
  std::optional<std::string> chosen;
  MonotonicTime longest{};
  for (const Account& a : core.config.accounts) {
    const auto session = core.sessions.find(a.id);
    if (!a.rest_after_minutes || session == core.sessions.end()) continue;
    const MonotonicTime since = unseen_since(core, a.id, session->second);
    // The earliest moment is the longest absence, and on a tie the account listed first stays
    // chosen. The comparison comes before rest_refusal so that windows are looked at only for an
    // account that would win. Its rest_after_minutes need not have passed.
    if ((!chosen || since < longest) && !rest_refusal(core, a.id, now, false, other_windows)) {
      chosen = a.id;
      longest = since;
    }
  }
  return chosen;
}

std::optional<std::string> account_to_check_in(const AppCore& core, WallTime now) {
  if (core.check_in || core.quitting) return std::nullopt;
  std::optional<std::string> chosen;
  std::int64_t longest_wait = 0;
  for (const auto& [id, checked] : core.resting) {
    const auto index = account_index(core.config.accounts, id);
    if (!index) continue;
    // Calendar milliseconds, compared with the count of check_period. A clock set back makes the
    // wait shorter or negative, which puts the check off.
    const std::int64_t waited = now.utc_ms - checked.utc_ms;
    if (waited >= check_period(core, core.config.accounts[*index]).count() && (!chosen || waited > longest_wait)) {
      chosen = id;
      longest_wait = waited;
    }
  }
  return chosen;
}

CheckInEnd check_in_end(const AppCore& core, MonotonicTime now) {
  if (!core.check_in) return CheckInEnd::Going;
  const std::string& id = core.check_in->id;
  const auto session = core.sessions.find(id);
  // Being chosen or having unread messages is tested before the time, so either ends the check-in
  // at once, however early.
  if (selected_account_id(core) == id) return CheckInEnd::Awake;
  if (session != core.sessions.end() && has_unread(core, id, session->second)) return CheckInEnd::Awake;
  // A missing session is normal while the folders are made ready or an old Zalo is still ending.
  // Otherwise the start failed or Zalo closed, and waiting longer would bring nothing.
  const bool opening = session == core.sessions.end() && (core.preparing.count(id) || core.ending.count(id));
  if (session == core.sessions.end() && !opening) return CheckInEnd::RestAgain;
  // Multiplied before dividing: 90 minutes / 60 is a minute and a half. The time runs from the
  // order to open, so a slow start uses it up too.
  if (now - core.check_in->since < kCheckInSeconds * core.minute / 60) return CheckInEnd::Going;
  return core.lists_missing.count(id) ? CheckInEnd::SignIn : CheckInEnd::RestAgain;
}

void follow_rests(AppCore& core, ZaloWindows& windows, MonotonicTime now, bool in_front, TickOutcome& out) {
  // Before the decisions below, so that they see the selected account as in view at this moment.
  if (in_front) note_in_view(core, now);
  const OtherWindowsCheck other_windows = other_zalo_windows(core, windows);
  for (std::string& id : accounts_due_to_rest(core, now, other_windows)) {
    out.rest.push_back({std::move(id), RestReason::OutOfUse});
  }
  // Memory is asked about only when no rest is due already, as those rests will free some.
  if (out.rest.empty() && windows.memory_low()) {
    if (auto id = account_to_rest_for_memory(core, now, other_windows))
      out.rest.push_back({*id, RestReason::LowMemory});
  }
  switch (check_in_end(core, now)) {
    case CheckInEnd::Going: break;
    case CheckInEnd::Awake: {
      // Takes the id out and clears the check-in in one step; a reference into core.check_in would
      // not survive the clearing.
      const std::string id = std::exchange(core.check_in, std::nullopt)->id;
      if (selected_account_id(core) == id) break;  // the user chose it meanwhile
      windows.notifications.log(id + ": kiểm tra thấy tin mới, thức dậy");
      note_waiting_messages(core, windows.notifications, id, unread_count(core, id), now);
      break;
    }
    case CheckInEnd::SignIn: {
      const std::string id = std::exchange(core.check_in, std::nullopt)->id;
      windows.notifications.log(id + ": kiểm tra thấy Zalo chờ đăng nhập, cần đăng nhập lại");
      // Its Zalo stays open: this entry makes rest_refusal keep it from resting by itself until
      // note_lists_missing takes it out.
      core.sign_in_needed.insert(id);
      break;
    }
    case CheckInEnd::RestAgain:
      // The id is copied into the order before the reset destroys it.
      out.rest.push_back({core.check_in->id, RestReason::NothingNew});
      core.check_in.reset();
      break;
  }
  // A check-in that ended above leaves room for the next in this same tick. The network is asked
  // about only once an account is due.
  const auto id = account_to_check_in(core, core.wall);
  if (!id) return;
  // Without a network Zalo would find nothing new, and the account would
  // rest on believing so.
  const bool network = windows.network_up();
  // Equal means the flag is out of date: a network while waiting for one, or none while not
  // waiting. The line is thus logged once a change, not at each tick.
  if (network == core.check_ins_wait_for_network) {  // it came or went since
    core.check_ins_wait_for_network = !network;
    windows.notifications.log(network ? "Có mạng lại: các tài khoản đang nghỉ lần lượt kiểm tra tin mới"
                                      : "Máy chưa có mạng: tài khoản đang nghỉ chờ có mạng mới kiểm tra tin mới");
  }
  // The account stays in core.resting, still due, and is tried again at the next tick.
  if (!network) return;
  // Set before the launch is carried out, so that no later tick picks a second account meanwhile.
  core.check_in = AppCore::CheckIn{*id, now};
  out.check_in = *id;
}

std::vector<std::string> note_lists_missing(AppCore& core, std::set<std::string> missing) {
  std::vector<std::string> signed_in;
  // The predicate also collects what it erases, so the result holds just the accounts that were
  // waiting for a sign-in and now have a list.
  std::erase_if(core.sign_in_needed, [&](const std::string& id) {
    if (missing.count(id)) return false;
    signed_in.push_back(id);
    return true;
  });
  // Moved last, since the predicate above reads it.
  core.lists_missing = std::move(missing);
  return signed_in;
}

void note_rest(AppCore& core, const std::string& id, WallTime now, std::optional<std::uint64_t> held) {
  // Must come first: note_stop erases the resting and rest_held entries that the next lines write.
  // Without a new measure, the old figure is thus gone too.
  note_stop(core, id);
  core.resting[id] = now;
  if (held) core.rest_held[id] = *held;
}

}  // namespace brivan
