/*
 * Copies a folder tree and checks each stream by reading the target back and comparing its SHA-256
 * and size with what was read from the source. copy_folder recurses and hands files to copy_file,
 * which runs copy_data on the main data and on each named stream, then carry_over. Errors travel
 * up as text and stop the walk; a cancel also ends in an empty string, so only the cancel flag
 * tells it from success. TreeCopy counts in a snapshot of its own and publishes it whole through
 * MoveProgress, whose mutex guards it between threads.
 */
#include "storage/tree_copy_win.h"

#include <array>
#include <optional>

#include "base/bcrypt_win.h"
#include "base/file_win.h"
#include "base/long_path_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

using Digest = std::array<unsigned char, 32>;
// Bytes asked of each ReadFile, 1,048,576. A buffer handed to file_digest must hold at least this
// many, since its own size is not looked at.
constexpr DWORD kChunk = 1 << 20;

class Sha256 {
 public:
  // A failure is not reported here: hash_ stays empty, and add and finish then refuse.
  Sha256() {
    if (!bcrypt().complete()) return;  // every file then fails its check and the move is undone
    bcrypt().open_algorithm(algorithm_.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (algorithm_) bcrypt().create_hash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0);
  }
  bool add(const unsigned char* bytes, DWORD size) {
    return hash_ && BCRYPT_SUCCESS(bcrypt().hash_data(hash_.get(), const_cast<PUCHAR>(bytes), size, 0));
  }
  // Ends the hash, so it is called once, after the last add; the array's 32 bytes are exactly the
  // length of a SHA-256.
  std::optional<Digest> finish() {
    Digest d{};
    if (!hash_ || !BCRYPT_SUCCESS(bcrypt().finish_hash(hash_.get(), d.data(), static_cast<ULONG>(d.size()), 0))) {
      return std::nullopt;
    }
    return d;
  }

 private:
  // Declared before hash_ so that it is destroyed after it: a hash has to go before the provider
  // it was made from is closed.
  unique_bcrypt_algorithm algorithm_;
  unique_bcrypt_hash hash_;
};

}  // namespace

// Takes the reason from the thread's last error, so call it straight after the Windows call that
// failed.
std::string copy_failure(const char* what, const std::filesystem::path& file) {
  return std::string(what) + " " + from_wide(file.wstring()) + ": " + system_error_text(GetLastError());
}

namespace {

// The SHA-256 of a whole file and its size; nothing when it cannot be read.
std::optional<std::pair<Digest, std::uint64_t>> file_digest(const std::filesystem::path& file,
                                                            std::vector<unsigned char>& buffer) {
  unique_hfile in(CreateFileW(long_form(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return std::nullopt;
  Sha256 hash;
  std::uint64_t size = 0;
  DWORD got = 0;
  // A read error ends the loop just as the end of the file does; copy_data then sees it as a
  // digest and size that do not match.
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
  unique_hfind find(FindFirstStreamW(long_form(file).c_str(), FindStreamInfoStandard, &found, 0));
  if (!find) return out;
  do {
    // ":Zone.Identifier:$DATA"; the file's own data is "::$DATA".
    std::wstring name = found.cStreamName;
    constexpr std::wstring_view kData = L":$DATA";
    // Cutting the six characters of ":$DATA" leaves ":Zone.Identifier" from the first form and a
    // bare ":" from "::$DATA", which the next line drops because copy_file copies the main data
    // itself.
    if (name.size() > kData.size() && name.ends_with(kData)) name.resize(name.size() - kData.size());
    if (name != L":") out.push_back(name);
  } while (FindNextStreamW(find.get(), &found));
  return out;
}

// The times and the attributes (read-only, hidden, system, archive, not
// indexed) of a file or a folder, on its copy.
std::string carry_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(long_form(from).c_str(), GetFileExInfoStandard, &info))
    return copy_failure("Không đọc được", from);
  {
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS, and copy_folder calls this for
    // folders too.
    unique_hfile out(CreateFileW(long_form(to).c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!out || !SetFileTime(out.get(), &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime))
      return copy_failure("Không ghi được", to);
  }
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = info.dwFileAttributes & kKept;
  // Zero would not clear the attributes, so a source with none of the kept ones gets
  // FILE_ATTRIBUTE_NORMAL, which is valid only alone.
  if (!SetFileAttributesW(long_form(to).c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL))
    return copy_failure("Không ghi được", to);
  return {};
}

// Copies the whole tree below the two folders, hashing what it reads.
}  // namespace

MoveProgress::Snapshot MoveProgress::snapshot() {
  const std::lock_guard lock(mutex_);
  return now_;
}
void MoveProgress::set(const Snapshot& now) {
  const std::lock_guard lock(mutex_);
  now_ = now;
}
// Needed between two copies: a cancel flag left set would stop the next one at its first entry,
// with no error text.
void MoveProgress::reset() {
  set({});
  cancel = false;
}

MoveProgress& move_progress() {
  static MoveProgress& p = *new MoveProgress;  // the storage thread may outlive the statics
  return p;
}

// The totals stay in now_ from here on, so each later publication carries them along with the
// counts. The one buffer serves both the copying and the reading back.
TreeCopy::TreeCopy(MoveProgress& progress, MoveProgress::Snapshot totals)
    : progress_(progress), now_(totals), buffer_(kChunk) {}

std::string TreeCopy::copy_folder(const std::filesystem::path& from, const std::filesystem::path& to,
                                  WindowsFolderReader& reader) {
  const auto entries = reader.entries(from);
  if (!entries) return copy_failure("Không đọc được thư mục", from);
  // The error code comes back as the result, so the text is made from it and not through
  // copy_failure, which reads the last error.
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

void TreeCopy::set_account(const std::string& account) {
  now_.account = account;
  progress_.set(now_);
}

// The attributes come last because a read-only target would refuse the writes of its named
// streams, and those writes would change its times. The file counts once in files_done, however
// many streams it has, while the bytes of each stream go into bytes_done.
std::string TreeCopy::copy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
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

// One stream of the file, each piece hashed, then read back and compared.
std::string TreeCopy::copy_data(const std::filesystem::path& from, const std::filesystem::path& to) {
  unique_hfile in(CreateFileW(long_form(from).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return copy_failure("Không đọc được", from);
  unique_hfile out(
      CreateFileW(long_form(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return copy_failure("Không ghi được", to);
  Sha256 hash;
  std::uint64_t size = 0;
  DWORD got = 0, put = 0;
  for (;;) {
    // A cancel here leaves a partly written target behind, neither flushed nor compared.
    if (progress_.cancel) return {};
    if (!ReadFile(in.get(), buffer_.data(), kChunk, &got, nullptr)) return copy_failure("Không đọc được", from);
    // A successful read of zero bytes is the end: a file of 2.5 MiB takes reads of 1, 1 and 0.5
    // MiB, then this one. An empty file stops here at once and still passes the check, both sides
    // hashing no bytes.
    if (got == 0) break;
    if (!WriteFile(out.get(), buffer_.data(), got, &put, nullptr) || put != got)
      return copy_failure("Không ghi được", to);
    if (!hash.add(buffer_.data(), got)) return "Không tính được mã kiểm tra của " + from_wide(from.wstring());
    size += got;
    now_.bytes_done += got;
    progress_.set(now_);
  }
  // On the disk before config.json may ever name this copy.
  if (!FlushFileBuffers(out.get())) return copy_failure("Không ghi được", to);
  // The target was opened with no sharing, so file_digest could not open it while this handle
  // lives.
  out.reset();
  const auto source = hash.finish();
  const auto copied = file_digest(to, buffer_);
  if (!source || !copied || copied->first != *source || copied->second != size) {
    return "Bản chép của " + from_wide(from.wstring()) + " không khớp với bản gốc";
  }
  return {};
}

// The files and bytes below the folder, for the progress bar.
MoveProgress::Snapshot totals_of(WindowsFolderReader& reader, const std::filesystem::path& folder) {
  // Walks with a list of pending folders instead of recursion. A folder that cannot be read counts
  // as empty here; copy_folder is what reports it.
  MoveProgress::Snapshot totals;
  std::vector<std::filesystem::path> pending{folder};
  while (!pending.empty()) {
    // A copy, since pop_back destroys the element and the pushes below may move the others.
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

}  // namespace brivan
