#pragma once
// What opening, stopping and deleting an account change in the program's
// state, and in what order they decide; what Windows does with Zalo's
// processes and windows meanwhile is the session commands'.
#include <optional>
#include <string>

#include "state/app_core.h"

namespace brivan {

// Whether opening the account waits: it runs already, or something under way
// holds its folder (the old Zalo of a restart, a clearing of its caches, a move
// of the folders), which the open then follows, as noted here; its folders are
// being made ready; or Brivan is quitting, and it never opens.
bool open_waits(AppCore& core, const std::string& account_id);

// Why the account's Zalo may not start, as its pane says; nothing when it may.
// `profiles_missing`: the folder the accounts' folders were moved to is not
// there (a USB drive unplugged).
std::optional<std::string> launch_refusal(const AppCore& core, const std::string& account_id, bool profiles_missing);

// Stopping, its Zalo told to end: nothing opens it by itself any more (not
// even after an update of Zalo, nor a check-in: it no longer rests), and its
// last failure, its mark and its held balloon go.
void note_stop(AppCore& core, const std::string& account_id);

// Deleting, its Zalo told to end: the account leaves the list with what was
// measured or cleared of it, and its folder goes once that Zalo is gone. Nothing
// for an account not in the list.
struct Deletion {
  std::string name;
  // Nothing is ending that holds the folder: it goes now (else it follows the
  // ending). False for an account without a folder of its own.
  bool remove_folder_now = false;
};
std::optional<Deletion> note_deletion(AppCore& core, const std::string& account_id);

}  // namespace brivan
