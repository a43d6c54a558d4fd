/*
 * Builds the account menu's entries and the wording of its two questions from the values handed
 * in, without reading shared state, touching the disk or showing a window. The caller gathers an
 * account's settings and momentary state, passes the entries to the popup and later finds the
 * account again by its id. The questions are plain text, so their wording must agree with the
 * buttons the caller puts under them.
 */
#include "actions/account_menu.h"

#include "program/product.h"
#include "state/commands.h"
#include "zalo/meter.h"

namespace brivan {

namespace {

// "Tự nghỉ khi không dùng": never, or after one of the offered times.
std::vector<MenuItem> rest_after_items(const Account& a) {
  // No stored minutes means never, so that entry carries the mark.
  std::vector<MenuItem> items = {menu_entry(Command::RestAfterNever, !a.rest_after_minutes)};
  // A stored time that matches no choice marks none of these, though the parent entry stays
  // marked.
  for (const RestChoice& choice : kRestChoices) {
    items.push_back(menu_entry(choice.command, a.rest_after_minutes == choice.minutes));
  }
  return items;
}

}  // namespace

std::vector<MenuItem> account_menu_items(const Account& a, const AccountMenuState& s) {
  std::vector<MenuItem> snooze = {
      menu_entry(Command::SnoozeHour),
      menu_entry(Command::SnoozeFourHours),
      menu_entry(Command::SnoozeUntilMorning),
  };
  // Waking is offered only during a snooze, so the submenu has three entries or, with the empty
  // item before the last, five.
  if (s.snoozed) {
    snooze.push_back({});
    snooze.push_back(menu_entry(Command::SnoozeEnd));
  }
  // Marks show settings, greying shows what is possible now: a sole account is both first and
  // last, so both moves are greyed.
  return {
      menu_entry(s.has_session ? Command::Restart : Command::Open),
      menu_entry(Command::Stop, false, s.has_session),
      {},
      menu_entry(Command::Rename),
      menu_entry(Command::MoveUp, false, !s.is_first),
      menu_entry(Command::MoveDown, false, !s.is_last),
      menu_entry(Command::ChangePicture, false, s.has_folder),
      menu_entry(Command::ResetPicture, false, s.has_picture && s.has_folder),
      menu_entry(Command::ToggleMuted, a.muted),
      menu_entry(Command::SnoozeMenu, s.snoozed, true, std::move(snooze)),
      menu_entry(Command::ToggleAutostart, a.autostart),
      menu_entry(Command::OpenAccountFolder, false, s.has_folder),
      menu_entry(Command::ClearCache, false, s.has_folder),
      menu_entry(Command::RestNow, false, s.may_rest),
      menu_entry(Command::RestAfterMenu, a.rest_after_minutes.has_value(), true, rest_after_items(a)),
      menu_entry(Command::ToggleNeverRest, a.never_rest),
      {},
      menu_entry(Command::Delete),
  };
}

std::string delete_account_question(const std::string& name, const FilesInAccount& files) {
  std::string question = "Xóa tài khoản \"" + name + "\" khỏi " + kProductName +
                         "?\n\nDữ liệu đăng nhập và tin nhắn lưu trên máy của tài khoản này sẽ bị xóa. Tài khoản Zalo "
                         "của bạn không bị ảnh hưởng: bạn có thể thêm lại và đăng nhập bằng mã QR bất cứ lúc nào.";
  // The count decides, not the bytes: a single empty file still brings the longer question.
  if (files.files == 0) return question;
  return question + "\n\nTrong thư mục của tài khoản còn " + std::to_string(files.files) + " tệp (" +
         memory_text(files.bytes) + ") Zalo đã lưu: tệp nhận được, ảnh, tài liệu.\n\nCó: chuyển các tệp này sang " +
         files.destination + " rồi xóa tài khoản.\nKhông: xóa tài khoản cùng các tệp này.\nHủy: không xóa gì.";
}

std::string clear_cache_question(const std::string& name, std::optional<std::uint64_t> cache_bytes, bool running) {
  // A measured size of zero is still shown; only a missing measurement drops the phrase.
  const std::string size = cache_bytes ? " (khoảng " + memory_text(*cache_bytes) + " ở lần đo gần nhất)" : "";
  return "Dọn bộ nhớ đệm của \"" + name + "\"?\n\nBộ nhớ đệm của Zalo" + size +
         " sẽ được xóa; Zalo tự tạo lại khi cần. Đăng nhập, tin nhắn và các tệp, ảnh đã tải vẫn được giữ nguyên." +
         (running ? "\n\nTài khoản cần tắt Zalo trong lúc dọn. Tắt và dọn?" : "");
}

}  // namespace brivan
