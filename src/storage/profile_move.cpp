#include "storage/profile_move.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <nlohmann/json.hpp>

#include "zalo/meter.h"

namespace brivan {
namespace {

// Indexed by MoveStep's value in both directions, so the order must match the enum's.
constexpr const char* kStepNames[] = {"copying", "copied", "switched"};

using PathText = std::filesystem::path::string_type;

// A path as Windows compares them: either separator, any case of ASCII
// letters, no trailing separator. Kept as stored: converting would throw for a
// name Windows allows (a lone UTF-16 surrogate).
PathText comparable(const std::filesystem::path& path) {
  using Unit = PathText::value_type;
  PathText s = path.native();
  std::replace(s.begin(), s.end(), Unit('\\'), Unit('/'));
  while (s.size() > 1 && s.back() == Unit('/')) s.pop_back();
  std::transform(s.begin(), s.end(), s.begin(),
                 [](Unit c) { return c >= Unit('A') && c <= Unit('Z') ? Unit(c - 'A' + 'a') : c; });
  return s;
}

bool inside(const PathText& inner, const PathText& outer) {
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (inner[outer.size()] == '/' || outer.back() == '/');
}

}  // namespace

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  return comparable(a) == comparable(b);
}

std::filesystem::path profiles_marker() { return std::filesystem::path(u8"Brivan - dữ liệu Zalo.txt"); }
std::filesystem::path verified_marker() { return std::filesystem::path(u8"Brivan - đã kiểm tra.txt"); }

std::string journal_text(const MoveJournal& j) {
  nlohmann::ordered_json out;
  out["from"] = j.from;
  out["to"] = j.to;
  out["to_setting"] = j.to_setting;
  out["step"] = kStepNames[static_cast<int>(j.step)];
  if (j.from_setting) out["from_setting"] = *j.from_setting;
  return out.dump(2);
}

std::optional<MoveJournal> parse_journal(std::string_view text) {
  const auto in = nlohmann::json::parse(text, nullptr, false);
  if (!in.is_object()) return std::nullopt;
  const auto text_of = [&](const char* key) -> std::optional<std::string> {
    const auto it = in.find(key);
    if (it == in.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto from = text_of("from"), to = text_of("to"), setting = text_of("to_setting"), step = text_of("step");
  if (!from || !to || !setting || !step || from->empty() || to->empty()) return std::nullopt;
  const auto named = std::find(std::begin(kStepNames), std::end(kStepNames), *step);
  if (named == std::end(kStepNames)) return std::nullopt;
  return MoveJournal{*from, *to, *setting, static_cast<MoveStep>(named - std::begin(kStepNames)),
                     text_of("from_setting")};
}

MoveRecovery recover_move(const MoveJournal& j, const MoveFound& found) {
  using Outcome = MoveRecovery::Outcome;
  const auto setting = [](const std::string& s) { return s.empty() ? std::nullopt : std::optional(s); };
  const auto emptying = [&](MoveStep step) {
    MoveJournal next = j;
    next.step = step;
    return next;
  };
  // Copied with the marker: the new copy is whole and verified, so the move is
  // finished rather than undone. Switched: config.json is written again all
  // the same, in case the crash came between its write and the journal's.
  if (j.step != MoveStep::Copying && found.to_verified)
    return {Outcome::Moved, setting(j.to_setting), emptying(MoveStep::Switched)};
  // config.json names a copy nothing vouches for (its marker went, or a hand
  // took it): deleting either could lose the only whole one.
  if (j.step == MoveStep::Switched) return {Outcome::BothKept, std::nullopt, std::nullopt};
  // Undone: the new copy goes, and config.json must not name it then.
  if (found.profiles_dir != setting(j.to_setting))
    return {Outcome::RolledBack, std::nullopt, emptying(MoveStep::Copying)};
  if (!j.from_setting) return {Outcome::BothKept, std::nullopt, std::nullopt};
  return {Outcome::RolledBack, setting(*j.from_setting), emptying(MoveStep::Copying)};
}

const std::string& copy_to_empty(const MoveJournal& j) { return j.step == MoveStep::Switched ? j.from : j.to; }

std::optional<std::string> move_target_problem(const std::filesystem::path& current,
                                               const std::filesystem::path& target,
                                               const std::optional<std::vector<FolderEntry>>& target_entries,
                                               FolderPlace on_disk) {
  const PathText c = comparable(current), t = comparable(target);
  if (c == t || on_disk == FolderPlace::Same) return "Dữ liệu các tài khoản đã ở thư mục này rồi.";
  // Either way, deleting the old copy after the move would delete the new one.
  if (inside(t, c) || inside(c, t) || on_disk == FolderPlace::Inside || on_disk == FolderPlace::Around)
    return "Không thể chuyển dữ liệu vào trong chính nó. Hãy chọn một thư mục khác.";
  const bool empty =
      !target_entries || std::all_of(target_entries->begin(), target_entries->end(), [](const FolderEntry& e) {
        return !e.folder && (e.name == profiles_marker() || e.name == verified_marker());
      });
  if (!empty) return "Hãy chọn một thư mục trống, hoặc thư mục Brivan đã dùng để chứa dữ liệu trước đây.";
  return std::nullopt;
}

std::vector<std::string> move_target_warnings(const TargetDrive& drive) {
  std::vector<std::string> out;
  const auto named = [&](const char* name) {
    return std::equal(drive.file_system.begin(), drive.file_system.end(), name, name + std::strlen(name),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (named("fat32") || named("fat")) {
    out.push_back("Ổ này định dạng " + drive.file_system +
                  ": tệp lớn hơn 4 GB không chép được, và dữ liệu dễ hỏng nếu máy tắt đột ngột. Nên dùng ổ NTFS.");
  } else if (named("exfat")) {
    out.push_back(
        "Ổ này định dạng exFAT: dữ liệu dễ hỏng nếu máy tắt đột ngột hay ổ bị rút ra khi đang ghi. Nên "
        "dùng ổ NTFS.");
  }
  if (drive.kind == TargetDrive::Kind::Removable) {
    out.push_back("Đây là ổ di động: khi rút ổ ra, Zalo của các tài khoản không mở được cho tới khi cắm lại.");
  } else if (drive.kind == TargetDrive::Kind::Network) {
    out.push_back("Đây là ổ mạng: Zalo chạy chậm hơn, và không mở được khi mất kết nối.");
  }
  return out;
}

std::optional<std::string> move_space_problem(const std::string& drive, std::uint64_t free_bytes,
                                              std::uint64_t needed_bytes) {
  // Zalo goes on writing after the move: a little room is left over.
  const std::uint64_t wanted = needed_bytes + needed_bytes / 20 + (256ull << 20);
  if (free_bytes >= wanted) return std::nullopt;
  return "Ổ " + drive + " chỉ còn " + memory_text(free_bytes) + " trống, dữ liệu các tài khoản cần khoảng " +
         memory_text(wanted) + ".";
}

}  // namespace brivan
