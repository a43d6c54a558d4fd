#pragma once
// Brivan's last acts on a crash: a minidump in the data folder's crashes\, a log
// line naming the fault, and a new Brivan in the tray that reopens the accounts
// that were running, at most once in 10 minutes so that a crash at start cannot
// loop. The crashed copy only starts a second one, which does the rest from
// outside. Nothing is sent anywhere.
#include <optional>
#include <string>
#include <vector>

namespace brivan {

// From the start on, for every thread.
void install_crash_handler();

// Started by a crashed Brivan (--write-dump): writes its dump from outside,
// logs the fault, and starts a new Brivan when it may. The exit code to end
// with; nothing for a Brivan started as usual.
std::optional<int> write_dump_if_asked();

// The accounts a restart after a crash reopens; the UI thread keeps it current
// (the tick notes them).
void note_running_accounts(const std::vector<std::string>& ids);

// Started again after a crash: waits (at most 10 s) for the crashed copy to
// end, and gives the accounts to reopen and the dump's path. Nothing otherwise.
struct AfterCrash {
  std::vector<std::string> reopen;
  std::string dump;
};
std::optional<AfterCrash> after_crash_start();

// "Brivan vừa gặp lỗi và đã tự khởi động lại"
inline constexpr char kAfterCrashTitle[] = "Brivan vừa gặp lỗi và đã tự khởi động lại";

}  // namespace brivan
