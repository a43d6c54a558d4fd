#pragma once
// Moving the accounts' folders to another folder (another drive): the checks
// before it, the journal of its steps, and what a start that finds the journal
// does. Whatever moment a crash, a power cut or Cancel comes at, one complete
// copy stays in use: the folders are copied and verified first, config.json is
// switched only then, and only after that is the old copy deleted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/folder_walk.h"

namespace brivan {

// Brivan writes this file into every folder it keeps the accounts' folders in:
// a folder with only it inside is one Brivan made, and may take them again.
std::filesystem::path profiles_marker();
inline constexpr char kProfilesMarkerText[] =
    "Thư mục này chứa dữ liệu Zalo của các tài khoản trong Brivan. Đừng xóa hay sửa gì trong đây khi Brivan "
    "đang chạy; muốn chuyển đi nơi khác, hãy dùng \"Chuyển dữ liệu sang ổ khác…\" trong Brivan.\r\n";

// Written into the new copy once every file in it was verified, holding the
// old copy's path, and gone before anything in the new copy is deleted: a
// start finishes a move only into a copy that still carries it.
std::filesystem::path verified_marker();

// The steps, each written to the journal once it is reached.
enum class MoveStep {
  Copying,   // the copy has begun, or is being undone: only the old folders are whole
  Copied,    // every file copied and verified: both are whole
  Switched,  // config.json names the new place: the old copy is left to delete
};

struct MoveJournal {
  std::string from, to;  // full paths, UTF-8
  // config.json's "profiles_dir" once moved: empty for the default place.
  std::string to_setting;
  MoveStep step = MoveStep::Copying;
  // config.json's "profiles_dir" before the move, the same way; nothing in a
  // journal from a Brivan that did not write it.
  std::optional<std::string> from_setting;
  bool operator==(const MoveJournal&) const = default;
};

std::string journal_text(const MoveJournal& journal);
// Nothing for a journal that cannot be read.
std::optional<MoveJournal> parse_journal(std::string_view text);

// What a start finds besides the journal.
struct MoveFound {
  bool to_verified = false;                 // the new copy carries the verified marker naming the old one
  std::optional<std::string> profiles_dir;  // config.json's "profiles_dir" now
};

// What a start that finds the journal does before anything opens.
struct MoveRecovery {
  enum class Outcome {
    Moved,       // finished into the new copy
    RolledBack,  // the old copy stays in use
    BothKept,    // neither copy can be vouched for as the one to delete: both stay
  };
  Outcome outcome;
  // config.json's "profiles_dir" from now on, when it is to change (an empty
  // inner value: the default place).
  std::optional<std::optional<std::string>> profiles_dir;
  // The journal for the copy not in use to be emptied by (its step says which
  // copy); nothing when both stay.
  std::optional<MoveJournal> empty;
};
MoveRecovery recover_move(const MoveJournal& journal, const MoveFound& found);

// The copy the journal's step empties: the old one once switched, else the new one.
const std::string& copy_to_empty(const MoveJournal& journal);

// Whether the two name the same folder, as Windows compares paths.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

// Where the target folder is from the current one as the disk has them, through
// junctions, links and substituted drives, which their paths do not show.
enum class FolderPlace {
  Apart,
  Same,
  Inside,  // the target is inside the current folder
  Around,  // the current folder is inside the target
};

// Why `target` cannot take the accounts' folders now in `current`; nothing when
// it can. `target_entries`: what the target folder holds (nothing when it does
// not exist yet); `on_disk`: where the disk puts the two.
std::optional<std::string> move_target_problem(const std::filesystem::path& current,
                                               const std::filesystem::path& target,
                                               const std::optional<std::vector<FolderEntry>>& target_entries,
                                               FolderPlace on_disk = FolderPlace::Apart);

// The drive a move goes to, as the question before it tells of it.
struct TargetDrive {
  enum class Kind { Fixed, Removable, Network, Unknown };
  Kind kind = Kind::Unknown;
  std::string file_system;  // "NTFS", "FAT32", "exFAT"…; empty when not known
};
// What the question before the move warns of, a paragraph each: a file system
// that keeps data less safely, a drive that can be pulled out or lose its
// connection. Nothing for a fixed NTFS drive.
std::vector<std::string> move_target_warnings(const TargetDrive& drive);

// Why the drive cannot take `needed_bytes`; nothing when it can with room to spare.
std::optional<std::string> move_space_problem(const std::string& drive, std::uint64_t free_bytes,
                                              std::uint64_t needed_bytes);

}  // namespace brivan
