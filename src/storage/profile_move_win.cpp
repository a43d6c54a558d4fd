#include "storage/profile_move_win.h"

#include <array>
#include <vector>

#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "storage/disk_win.h"

namespace brivan {
namespace {

using Digest = std::array<unsigned char, 32>;
constexpr DWORD kChunk = 1 << 20;

std::filesystem::path wide_path(const std::string& utf8) { return std::filesystem::path(to_wide(utf8)); }

class Sha256 {
 public:
  Sha256() {
    if (!bcrypt().complete()) return;  // every file then fails its check and the move is undone
    bcrypt().open_algorithm(algorithm_.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (algorithm_) bcrypt().create_hash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0);
  }
  bool add(const unsigned char* bytes, DWORD size) {
    return hash_ && BCRYPT_SUCCESS(bcrypt().hash_data(hash_.get(), const_cast<PUCHAR>(bytes), size, 0));
  }
  std::optional<Digest> finish() {
    Digest d{};
    if (!hash_ || !BCRYPT_SUCCESS(bcrypt().finish_hash(hash_.get(), d.data(), static_cast<ULONG>(d.size()), 0))) {
      return std::nullopt;
    }
    return d;
  }

 private:
  unique_bcrypt_algorithm algorithm_;
  unique_bcrypt_hash hash_;
};

std::string failure(const char* what, const std::filesystem::path& file) {
  return std::string(what) + " " + from_wide(file.wstring()) + ": " + system_error_text(GetLastError());
}

// The SHA-256 of a whole file and its size; nothing when it cannot be read.
std::optional<std::pair<Digest, std::uint64_t>> file_digest(const std::filesystem::path& file,
                                                            std::vector<unsigned char>& buffer) {
  unique_hfile in(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return std::nullopt;
  Sha256 hash;
  std::uint64_t size = 0;
  DWORD got = 0;
  while (ReadFile(in.get(), buffer.data(), kChunk, &got, nullptr) && got > 0) {
    if (!hash.add(buffer.data(), got)) return std::nullopt;
    size += got;
  }
  const auto digest = hash.finish();
  if (!digest) return std::nullopt;
  return std::pair{*digest, size};
}

// The file's named streams, each as ":name" to put after its path. A file
// system without them has none to list.
std::vector<std::wstring> named_streams(const std::filesystem::path& file) {
  std::vector<std::wstring> out;
  WIN32_FIND_STREAM_DATA found{};
  unique_hfind find(FindFirstStreamW(file.c_str(), FindStreamInfoStandard, &found, 0));
  if (!find) return out;
  do {
    // ":Zone.Identifier:$DATA"; the file's own data is "::$DATA".
    std::wstring name = found.cStreamName;
    constexpr std::wstring_view kData = L":$DATA";
    if (name.size() > kData.size() && name.ends_with(kData)) name.resize(name.size() - kData.size());
    if (name != L":") out.push_back(name);
  } while (FindNextStreamW(find.get(), &found));
  return out;
}

// The times and the attributes (read-only, hidden, system, archive, not
// indexed) of a file or a folder, on its copy.
std::string carry_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &info)) return failure("Không đọc được", from);
  {
    unique_hfile out(CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!out || !SetFileTime(out.get(), &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime))
      return failure("Không ghi được", to);
  }
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = info.dwFileAttributes & kKept;
  if (!SetFileAttributesW(to.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL)) return failure("Không ghi được", to);
  return {};
}

// Copies the whole tree below the two folders, hashing what it reads.
class TreeCopy {
 public:
  TreeCopy(MoveProgress& progress, MoveProgress::Snapshot totals) : progress_(progress), now_(totals) {}

  std::string copy_folder(const std::filesystem::path& from, const std::filesystem::path& to,
                          WindowsFolderReader& reader) {
    const auto entries = reader.entries(from);
    if (!entries) return failure("Không đọc được thư mục", from);
    if (const DWORD e = create_folder_tree(to))
      return "Không tạo được thư mục " + from_wide(to.wstring()) + ": " + system_error_text(e);
    for (const FolderEntry& e : *entries) {
      if (progress_.cancel) return {};
      std::string error =
          e.folder ? copy_folder(from / e.name, to / e.name, reader) : copy_file(from / e.name, to / e.name);
      if (!error.empty()) return error;
    }
    // Last: the files written into it changed its times.
    return carry_over(from, to);
  }

  void set_account(const std::string& account) {
    now_.account = account;
    progress_.set(now_);
  }

  // The file's data, then its named streams (a file from the internet is marked
  // in one, "Zone.Identifier", which makes Office open it in Protected View),
  // its times and its attributes.
  std::string copy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string error = copy_data(from, to);
    for (const std::wstring& stream : named_streams(from)) {
      if (!error.empty()) break;
      error = copy_data(from.native() + stream, to.native() + stream);
    }
    if (error.empty()) error = carry_over(from, to);
    if (!error.empty()) return error;
    ++now_.files_done;
    progress_.set(now_);
    return {};
  }

 private:
  // One stream of the file, each piece hashed, then read back and compared.
  std::string copy_data(const std::filesystem::path& from, const std::filesystem::path& to) {
    unique_hfile in(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) return failure("Không đọc được", from);
    unique_hfile out(CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return failure("Không ghi được", to);
    Sha256 hash;
    std::uint64_t size = 0;
    DWORD got = 0, put = 0;
    for (;;) {
      if (progress_.cancel) return {};
      if (!ReadFile(in.get(), buffer_.data(), kChunk, &got, nullptr)) return failure("Không đọc được", from);
      if (got == 0) break;
      if (!WriteFile(out.get(), buffer_.data(), got, &put, nullptr) || put != got) return failure("Không ghi được", to);
      if (!hash.add(buffer_.data(), got)) return "Không tính được mã kiểm tra của " + from_wide(from.wstring());
      size += got;
      now_.bytes_done += got;
      progress_.set(now_);
    }
    // On the disk before config.json may ever name this copy.
    if (!FlushFileBuffers(out.get())) return failure("Không ghi được", to);
    out.reset();
    const auto source = hash.finish();
    const auto copied = file_digest(to, buffer_);
    if (!source || !copied || copied->first != *source || copied->second != size) {
      return "Bản chép của " + from_wide(from.wstring()) + " không khớp với bản gốc";
    }
    return {};
  }

  MoveProgress& progress_;
  MoveProgress::Snapshot now_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(kChunk);
};

// The files and bytes below the folder, for the progress bar.
MoveProgress::Snapshot totals_of(WindowsFolderReader& reader, const std::filesystem::path& folder) {
  MoveProgress::Snapshot totals;
  std::vector<std::filesystem::path> pending{folder};
  while (!pending.empty()) {
    const auto at = pending.back();
    pending.pop_back();
    for (const FolderEntry& e : reader.entries(at).value_or(std::vector<FolderEntry>{})) {
      if (e.folder) {
        pending.push_back(at / e.name);
      } else {
        ++totals.files_total;
        totals.bytes_total += e.bytes;
      }
    }
  }
  return totals;
}

void write_marker(const std::filesystem::path& folder) {
  write_file(folder / profiles_marker(), kProfilesMarkerText, true);
}

bool mark_verified(const MoveJournal& journal) {
  const auto marker = wide_path(journal.to) / verified_marker();
  return write_file(marker, journal.from, true) && SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool verified(const MoveJournal& journal) {
  return read_file(wide_path(journal.to) / verified_marker(), 64 << 10) == journal.from;
}

// True when the marker is gone, or was never there.
bool forget_verified(const MoveJournal& journal) {
  const auto marker = wide_path(journal.to) / verified_marker();
  SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(marker.c_str())) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

}  // namespace

MoveProgress::Snapshot MoveProgress::snapshot() {
  const std::lock_guard lock(mutex_);
  return now_;
}
void MoveProgress::set(const Snapshot& now) {
  const std::lock_guard lock(mutex_);
  now_ = now;
}
void MoveProgress::reset() {
  set({});
  cancel = false;
}

MoveProgress& move_progress() {
  static MoveProgress& p = *new MoveProgress;  // the storage thread may outlive the statics
  return p;
}

std::filesystem::path move_journal_path() { return data_dir() / L"profiles-move.json"; }

bool write_move_journal(const MoveJournal& journal) {
  const std::filesystem::path path = move_journal_path(), temporary = path.wstring() + L".tmp";
  return write_file(temporary, journal_text(journal), true) &&
         MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::optional<MoveJournal> read_move_journal() {
  const auto text = read_file(move_journal_path(), 1 << 20);
  return text ? parse_journal(*text) : std::nullopt;
}

bool remove_move_journal() {
  if (DeleteFileW(move_journal_path().c_str())) return true;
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
    outcome.error = failure("Không ghi được", move_journal_path());
    return outcome;
  }
  WindowsFolderReader reader(from);
  TreeCopy copy(progress, totals_of(reader, from));
  // What a link names is not the accounts' own: copied, it would be taken
  // twice; left out, an account would lose what it reaches through it.
  if (!reader.links().empty()) {
    std::string named;
    for (std::size_t i = 0; i < reader.links().size() && i < 3; ++i)
      named += (i ? ", " : "") + from_wide(reader.links()[i].wstring());
    if (reader.links().size() > 3) named += "…";
    outcome.error = "trong dữ liệu có liên kết tới chỗ khác, Brivan không chép được: " + named +
                    ". Hãy chuyển hay xóa các liên kết này rồi thử lại";
  }
  if (const DWORD e = outcome.error.empty() ? create_folder_tree(to) : ERROR_SUCCESS)
    outcome.error = "Không tạo được thư mục " + journal.to + ": " + system_error_text(e);
  if (outcome.error.empty()) write_marker(to);
  // One an earlier move left vouches for nothing copied now.
  if (outcome.error.empty() && !forget_verified(journal))
    outcome.error = failure("Không xóa được", to / verified_marker());
  // A source that cannot be read, or is not there (a USB drive pulled out),
  // copies nothing, which must never count as copied. Only the default folder
  // may be missing: no account has had a folder of its own yet.
  const auto top = reader.entries(from);
  if (outcome.error.empty() && !top &&
      (GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES || !same_folder(from, default_profiles_dir()))) {
    outcome.error = failure("Không đọc được thư mục", from);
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
      outcome.error = failure("Không ghi được", to / verified_marker());
    } else if (!write_move_journal(copied)) {
      outcome.error = failure("Không ghi được", move_journal_path());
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
    out.trouble = failure("Không xóa được", wide_path(journal.to) / verified_marker()) + ", giữ nguyên cả hai bản";
    out.nothing_deleted = true;
    return out;
  }
  // Should this fail, the journal the last step wrote still leads a start the
  // same way: to the new copy while it is marked verified, away from it once not.
  if (!write_move_journal(journal)) note(failure("Không ghi được", move_journal_path()));
  out.files_left = delete_profiles_contents(out.folder);
  if (!remove_move_journal()) {
    // The next start empties the same copy again, and must still find the marker.
    note(failure("Không xóa được", move_journal_path()));
  } else if (!undo && !forget_verified(journal)) {
    note(failure("Không xóa được", wide_path(journal.to) / verified_marker()));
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
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(path.c_str())) ++left;
    }
  }
  return left;
}

}  // namespace brivan
