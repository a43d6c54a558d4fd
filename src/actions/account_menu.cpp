/*
 * Builds the account menu and the texts of its two confirmation questions from values passed in,
 * without touching the application state, the disk or a window. The caller gathers the account's
 * state first, shows the items, and acts on the chosen command later. Commands that do not apply
 * stay in the menu greyed, so the entries keep their places.
 */
#include "actions/account_menu.h"

#include "store/product.h"
#include "zalo/meter.h"

namespace brivan {

std::vector<MenuItem> account_menu_items(const Account& a, const AccountMenuState& s) {
  std::vector<MenuItem> snooze = {
      {"1 giờ", Command::SnoozeHour},
      {"4 giờ", Command::SnoozeFourHours},
      {"Đến 8 giờ sáng mai", Command::SnoozeUntilMorning},
  };
  // Ending a snooze is offered only while one runs, after an empty item that sets it apart from
  // the durations.
  if (s.snoozed) {
    snooze.push_back({});
    snooze.push_back({"Bật báo lại ngay", Command::SnoozeEnd});
  }
  // After the command come the check mark, whether the entry is enabled, and the submenu. Only the
  // first entry changes its command: Restart with a session, Open without.
  return {
      s.has_session ? MenuItem{"Khởi động lại", Command::Restart} : MenuItem{"Mở Zalo", Command::Open},
      {"Tắt", Command::Stop, false, s.has_session},
      {},
      {"Đổi tên và màu…", Command::Rename},
      {"Chuyển lên", Command::MoveUp, false, !s.is_first},
      {"Chuyển xuống", Command::MoveDown, false, !s.is_last},
      {"Đổi ảnh đại diện…", Command::ChangePicture, false, s.has_folder},
      {"Dùng lại chữ viết tắt", Command::ResetPicture, false, s.has_picture && s.has_folder},
      {"Tắt thông báo của tài khoản này", Command::ToggleMuted, a.muted},
      {"Tạm tắt báo", Command::SnoozeMenu, s.snoozed, true, std::move(snooze)},
      {"Tự mở khi khởi động Brivan", Command::ToggleAutostart, a.autostart},
      {"Mở thư mục dữ liệu của tài khoản", Command::OpenAccountFolder, false, s.has_folder},
      {"Dọn bộ nhớ đệm…", Command::ClearCache, false, s.has_folder},
      {},
      {"Xóa tài khoản…", Command::Delete},
  };
}

std::string delete_account_question(const std::string& name) {
  return "Xóa tài khoản \"" + name + "\" khỏi " + kProductName +
         "?\n\nDữ liệu đăng nhập và tin nhắn lưu trên máy của tài khoản này sẽ bị xóa. Tài khoản Zalo của bạn "
         "không bị ảnh hưởng: bạn có thể thêm lại và đăng nhập bằng mã QR bất cứ lúc nào.";
}

std::string clear_cache_question(const std::string& name, std::optional<std::uint64_t> cache_bytes, bool running) {
  // A measured size of 0 bytes is still shown; only a missing measurement leaves the size out.
  const std::string size = cache_bytes ? " (khoảng " + memory_text(*cache_bytes) + " ở lần đo gần nhất)" : "";
  return "Dọn bộ nhớ đệm của \"" + name + "\"?\n\nBộ nhớ đệm của Zalo" + size +
         " sẽ được xóa; Zalo tự tạo lại khi cần. Đăng nhập, tin nhắn và các tệp, ảnh đã tải vẫn được giữ nguyên." +
         (running ? "\n\nTài khoản cần tắt Zalo trong lúc dọn. Tắt và dọn?" : "");
}

}  // namespace brivan
