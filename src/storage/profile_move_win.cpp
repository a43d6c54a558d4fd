#include "storage/profile_move_win.h"

#include <vector>

#include "base/file_win.h"
#include "base/long_path_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "storage/disk_win.h"
#include "zalo/user_folders_win.h"

namespace brivan {
namespace {

std::filesystem::path wide_path(const std::string& utf8) { return std::filesystem::path(to_wide(utf8)); }

void write_marker(const std::filesystem::path& folder) {
  write_file(folder / profiles_marker(), kProfilesMarkerText, true);
}

bool mark_verified(const MoveJournal& journal) {
  const auto marker = wide_path(journal.to) / verified_marker();
  return write_file(marker, journal.from, true) && SetFileAttributesW(long_form(marker).c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool verified(const MoveJournal& journal) {
  return read_file(wide_path(journal.to) / verified_marker(), 64 << 10) == journal.from;
}

// True when the marker is gone, or was never there.
bool forget_verified(const MoveJournal& journal) {
  const auto marker = wide_path(journal.to) / verified_marker();
  SetFileAttributesW(long_form(marker).c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(long_form(marker).c_str())) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::filesystem::path move_journal_path() { return data_dir() / L"profiles-move.json"; }

bool write_move_journal(const MoveJournal& journal) {
  const std::filesystem::path path = move_journal_path(), temporary = path.wstring() + L".tmp";
  return write_file(temporary, journal_text(journal), true) &&
         MoveFileExW(long_form(temporary).c_str(), long_form(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// An absent journal and one that parse_journal() refuses look the same to the caller.
std::optional<MoveJournal> read_move_journal() {
  const auto text = read_file(move_journal_path(), 1 << 20);
  return text ? parse_journal(*text) : std::nullopt;
}

bool remove_move_journal() {
  if (DeleteFileW(long_form(move_journal_path()).c_str())) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

MoveRecovery recovery_for(const MoveJournal& journal, const std::optional<std::string>& profiles_dir) {
  return recover_move(journal, {verified(journal), profiles_dir});
}

CopyOutcome copy_profiles(const MoveJournal& journal, MoveProgress& progress) {
  const auto from = wide_path(journal.from), to = wide_path(journal.to);
  CopyOutcome outcome;
  if (!write_move_journal(journal)) {
    outcome.error = copy_failure("Không ghi được", move_journal_path());
    return outcome;
  }
  WindowsFolderReader reader(from);
  TreeCopy copy(progress, totals_of(reader, from));
  // What a link names is not the accounts' own: copied, it would be taken
  // twice; left out, an account would lose what it reaches through it. Only
  // the links to the user's own folders (Downloads and the others) are left
  // behind: each launch makes them again.
  std::vector<std::filesystem::path> links;
  for (const auto& link : reader.links()) {
    const bool users = link.parent_path().parent_path() == from && is_user_folder_name(link.filename());
    if (!users) links.push_back(link);
  }
  if (!links.empty()) {
    std::string named;
    for (std::size_t i = 0; i < links.size() && i < 3; ++i) named += (i ? ", " : "") + from_wide(links[i].wstring());
    if (links.size() > 3) named += "…";
    outcome.error = "trong dữ liệu có liên kết tới chỗ khác, Brivan không chép được: " + named +
                    ". Hãy chuyển hay xóa các liên kết này rồi thử lại";
  }
  if (const DWORD e = outcome.error.empty() ? create_folder_tree(to) : ERROR_SUCCESS)
    outcome.error = "Không tạo được thư mục " + journal.to + ": " + system_error_text(e);
  if (outcome.error.empty()) write_marker(to);
  // One an earlier move left vouches for nothing copied now.
  if (outcome.error.empty() && !forget_verified(journal))
    outcome.error = copy_failure("Không xóa được", to / verified_marker());
  // A source that cannot be read, or is not there (a USB drive pulled out),
  // copies nothing, which must never count as copied. Only the default folder
  // may be missing: no account has had a folder of its own yet.
  const auto top = reader.entries(from);
  if (outcome.error.empty() && !top &&
      (GetFileAttributesW(long_form(from).c_str()) != INVALID_FILE_ATTRIBUTES ||
       !same_folder(from, default_profiles_dir()))) {
    outcome.error = copy_failure("Không đọc được thư mục", from);
  }
  for (const FolderEntry& e : top.value_or(std::vector<FolderEntry>{})) {
    if (!outcome.error.empty() || progress.cancel) break;
    if (!e.folder && (e.name == profiles_marker() || e.name == verified_marker())) continue;
    if (e.folder) {
      copy.set_account(from_wide(e.name.wstring()));
      outcome.error = copy.copy_folder(from / e.name, to / e.name, reader);
    } else {
      outcome.error = copy.copy_file(from / e.name, to / e.name);
    }
  }
  outcome.cancelled = progress.cancel && outcome.error.empty();
  if (outcome.ok()) {
    MoveJournal copied = journal;
    copied.step = MoveStep::Copied;
    if (!mark_verified(journal)) {
      outcome.error = copy_failure("Không ghi được", to / verified_marker());
    } else if (!write_move_journal(copied)) {
      outcome.error = copy_failure("Không ghi được", move_journal_path());
    } else {
      return outcome;
    }
  }
  // The journal says Copying, or Copied still with the marker gone first: a
  // start cut short in this deletion undoes the move again.
  if (forget_verified(journal)) {
    delete_profiles_contents(to);
    if (!remove_move_journal())
      log_line("Không xóa được " + from_wide(move_journal_path().wstring()) + ": " + system_error_text(GetLastError()));
  }
  return outcome;
}

CopyEmptied empty_copy_not_in_use(const MoveJournal& journal) {
  const bool undo = journal.step != MoveStep::Switched;
  CopyEmptied out{wide_path(copy_to_empty(journal)), 0, false, {}};
  const auto note = [&](const std::string& line) { out.trouble += (out.trouble.empty() ? "" : "; ") + line; };
  if (undo && !forget_verified(journal)) {
    out.trouble = copy_failure("Không xóa được", wide_path(journal.to) / verified_marker()) + ", giữ nguyên cả hai bản";
    out.nothing_deleted = true;
    return out;
  }
  // Should this fail, the journal the last step wrote still leads a start the
  // same way: to the new copy while it is marked verified, away from it once not.
  if (!write_move_journal(journal)) note(copy_failure("Không ghi được", move_journal_path()));
  out.files_left = delete_profiles_contents(out.folder);
  if (!remove_move_journal()) {
    // The next start empties the same copy again, and must still find the marker.
    note(copy_failure("Không xóa được", move_journal_path()));
  } else if (!undo && !forget_verified(journal)) {
    note(copy_failure("Không xóa được", wide_path(journal.to) / verified_marker()));
  }
  return out;
}

std::size_t delete_profiles_contents(const std::filesystem::path& folder) {
  WindowsFolderReader reader(folder);
  std::size_t left = 0;
  for (const FolderEntry& e : reader.entries(folder).value_or(std::vector<FolderEntry>{})) {
    const auto path = folder / e.name;
    if (e.folder) {
      if (remove_folder_tree(path) != ERROR_SUCCESS) ++left;
    } else if (e.name != profiles_marker()) {
      SetFileAttributesW(long_form(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(long_form(path).c_str())) ++left;
    }
  }
  return left;
}

}  // namespace brivan
