#include "state/move_steps.h"

namespace brivan {
namespace {

using Stage = ProfilesMove::Stage;

void fail(ProfilesMove& move, MoveActions& out, bool cancelled, const std::string& why) {
  out.log.push_back("Chưa chuyển dữ liệu các tài khoản sang " + move.journal.to + ": " + why);
  move.outcome = cancelled
                     ? "Đã hủy. Dữ liệu các tài khoản vẫn ở chỗ cũ."
                     : "Chưa chuyển được dữ liệu: " + why + ".\n\nDữ liệu các tài khoản vẫn ở chỗ cũ, không mất gì.";
  move.stage = Stage::Done;
}

// The new copy is whole and verified: config.json is to name it, and only then
// does the old copy go.
void on_copied(AppCore& core, ProfilesMove& move, const MoveEvent& e, MoveActions& out) {
  if (e.cancelled || !e.error.empty()) {
    fail(move, out, e.cancelled, e.cancelled ? "đã hủy" : e.error);
    return;
  }
  move.profiles_dir_before = core.config.profiles_dir;
  const std::string& to = move.journal.to_setting;
  core.config.profiles_dir = to.empty() ? std::nullopt : std::optional(to);
  out.write_config = true;
}

// A config.json that cannot be written undoes the move: the new copy goes.
void on_config_written(AppCore& core, ProfilesMove& move, const MoveEvent& e, MoveActions& out) {
  const MoveJournal& j = move.journal;
  if (!e.written) {
    core.config.profiles_dir = move.profiles_dir_before;
    out.empty = j.to;
    fail(move, out, false, "không ghi được config.json");
    return;
  }
  out.use_new_place = true;
  out.log.push_back("Đã chép và kiểm tra dữ liệu các tài khoản ở " + j.to + ", xóa bản cũ ở " + j.from);
  out.empty = j.from;
  out.switched = true;
  move.stage = Stage::Deleting;
}

void on_emptied(ProfilesMove* move, const MoveEvent& e, MoveActions& out) {
  const std::string left =
      e.files_left ? " (còn " + std::to_string(e.files_left) + " mục chưa xóa được)" : std::string();
  out.log.push_back("Đã xóa bản dữ liệu không dùng nữa ở " + e.emptied + left);
  // Also after a start that found a move half done, when no move runs.
  if (!move || move->stage != Stage::Deleting) return;
  move->outcome = "Đã chuyển dữ liệu các tài khoản sang " + move->journal.to + ".";
  if (e.files_left) {
    move->outcome += "\n\nMột số tệp ở chỗ cũ chưa xóa được; bạn có thể tự xóa chúng trong " + e.emptied + ".";
  }
  move->stage = Stage::Done;
}

}  // namespace

MoveActions advance_move(AppCore& core, const MoveEvent& event) {
  MoveActions out;
  ProfilesMove* move = core.moving ? &*core.moving : nullptr;
  switch (event.kind) {
    case MoveEvent::Kind::Looked:
      // Brivan quitting ends the move where it is: a copy begun now would be cut short.
      // No profile of theirs may be made ready while the copy runs either.
      if (move && move->stage == Stage::Stopping && core.ending.empty() && core.preparing.empty() && !core.quitting) {
        move->stage = Stage::Copying;
        out.start_copy = true;
      }
      break;
    case MoveEvent::Kind::Copied:
      if (move && move->stage == Stage::Copying) on_copied(core, *move, event, out);
      break;
    case MoveEvent::Kind::ConfigWritten:
      if (move && move->stage == Stage::Copying) on_config_written(core, *move, event, out);
      break;
    case MoveEvent::Kind::Emptied: on_emptied(move, event, out); break;
  }
  return out;
}

}  // namespace brivan
