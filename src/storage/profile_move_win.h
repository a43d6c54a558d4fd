#pragma once
// The move of the accounts' folders on disk: its journal file, the copy that
// verifies every file against its source, and the deletion of the copy left
// behind. Each runs on the storage thread.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "storage/profile_move.h"
#include "storage/tree_copy_win.h"

namespace brivan {

// In the data folder, which stays where it is: the next start finds it there.
std::filesystem::path move_journal_path();
// Written whole or not at all, and on the disk before it returns.
bool write_move_journal(const MoveJournal& journal);
std::optional<MoveJournal> read_move_journal();
bool remove_move_journal();

// What a start does with the journal it found, from what the new copy holds
// and config.json's setting now.
MoveRecovery recovery_for(const MoveJournal& journal, const std::optional<std::string>& profiles_dir);

struct CopyOutcome {
  bool cancelled = false;
  // Empty when every file was copied and verified.
  std::string error;
  bool ok() const { return !cancelled && error.empty(); }
};

// Copies `journal.from` into `journal.to` (marked as Brivan's), file by file,
// each read back and compared with its source (size and SHA-256), then marks
// the copy verified and writes the journal's Copied step. A file that cannot
// be read (another program holds it) or written, or Cancel, stops it: what it
// copied is deleted again and the journal removed, and the accounts stay where
// they were.
CopyOutcome copy_profiles(const MoveJournal& journal, MoveProgress& progress);

struct CopyEmptied {
  std::filesystem::path folder;
  std::size_t files_left = 0;    // what could not be deleted
  bool nothing_deleted = false;  // the new copy stayed marked verified, so it stays whole
  // What went wrong, or is left to the next start; empty when all went well.
  std::string trouble;
};
// Empties the copy no longer in use, as the journal's step says (the old copy
// once switched, else the new one), writing that journal first and removing it
// after. Before anything in the new copy goes, its verified marker does: a
// start cut short anywhere in between then undoes the move again.
CopyEmptied empty_copy_not_in_use(const MoveJournal& journal);

// Deletes everything in the folder but Brivan's marker; the number of files
// that could not go.
std::size_t delete_profiles_contents(const std::filesystem::path& folder);

}  // namespace brivan
