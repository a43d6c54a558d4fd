#pragma once
// What Brivan keeps while Zalo updates itself. Zalo's installer ends every
// copy of Zalo.exe the user runs, replaces it, and starts one copy again from
// inside the account it was started from; to the sessions that looks like every
// Zalo quitting at once. Brivan tells that apart by Zalo.exe changing under
// the accounts, waits for the file to settle, and opens the accounts again.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "zalo/session.h"
#include "zalo/zalo_stamp.h"

namespace brivan {

// An account whose Zalo ended by itself a moment ago. When programs were left in
// its job (its updater among them), the session is kept with the job: a Zalo
// the updater starts lands in that job, and the account takes it back.
struct ExitedZalo {
  std::string id;
  // Zalo.exe as it was when this Zalo started; nothing when it was not read.
  std::optional<ZaloStamp> started_from;
  // Forgotten then, unless an update is under way.
  MonotonicTime forget_at;
  std::optional<Session> session;
};

// An update under way: the accounts whose Zalo it ended, which open again once
// Zalo.exe has stayed the same for a while.
struct ZaloUpdate {
  std::vector<std::string> reopen;
  // Zalo.exe as last read (nothing: it could not be read, as during its
  // replacement), and since when it has read so.
  std::optional<ZaloStamp> seen;
  MonotonicTime unchanged_since;

  bool reopens(const std::string& id) const { return std::find(reopen.begin(), reopen.end(), id) != reopen.end(); }
};

}  // namespace brivan
