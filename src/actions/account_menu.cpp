#include "actions/account_menu.h"

#include "store/product.h"

namespace brivan {

std::vector<MenuItem> account_menu_items(const Account& a, const AccountMenuState& s) {
  std::vector<MenuItem> snooze = {
      {"1 giờ", AccountCommand::kSnoozeHour},
      {"4 giờ", AccountCommand::kSnoozeFourHours},
      {"Đến 8 giờ sáng mai", AccountCommand::kSnoozeUntilMorning},
  };
  if (s.snoozed) {
    snooze.push_back({});
    snooze.push_back({"Bật báo lại ngay", AccountCommand::kSnoozeEnd});
  }
  return {
      {s.has_session ? "Khởi động lại" : "Mở Zalo", AccountCommand::kOpenOrRestart},
      {"Tắt", AccountCommand::kStop, false, s.has_session},
      {},
      {"Đổi tên và màu…", AccountCommand::kRename},
      {"Chuyển lên", AccountCommand::kMoveUp, false, !s.is_first},
      {"Chuyển xuống", AccountCommand::kMoveDown, false, !s.is_last},
      {"Đổi ảnh đại diện…", AccountCommand::kChangePicture, false, s.has_folder},
      {"Dùng lại chữ viết tắt", AccountCommand::kResetPicture, false, s.has_picture && s.has_folder},
      {"Tắt thông báo của tài khoản này", AccountCommand::kToggleMuted, a.muted},
      {"Tạm tắt báo", AccountCommand::kSnoozeMenu, s.snoozed, true, std::move(snooze)},
      {"Tự mở khi khởi động Brivan", AccountCommand::kToggleAutostart, a.autostart},
      {"Mở thư mục dữ liệu của tài khoản", AccountCommand::kOpenFolder, false, s.has_folder},
      {},
      {"Xóa tài khoản…", AccountCommand::kDelete},
  };
}

std::string delete_account_question(const std::string& name) {
  return "Xóa tài khoản \"" + name + "\" khỏi " + kProductName +
         "?\n\nDữ liệu đăng nhập và tin nhắn lưu trên máy của tài khoản này sẽ bị xóa. Tài khoản Zalo của bạn "
         "không bị ảnh hưởng: bạn có thể thêm lại và đăng nhập bằng mã QR bất cứ lúc nào.";
}

}  // namespace brivan
