/*
 * Holds one row for each command and finds a row by the command's numeric value, with no search.
 * run_command reads the row first: it tells whether an account must be found and whether the
 * command runs at once or is posted. The table is built on the first lookup and is not changed
 * afterwards.
 */
#include "state/command_table.h"

#include <cstddef>
#include <vector>

#include "program/product.h"

namespace brivan {
namespace {

// These names stand for the bare true and false of for_account, so that the third column can be
// read. A kAccount row makes run_command look the id up and drop the command when the list has no
// such account.
constexpr bool kAccount = true, kProgram = false;
// The choice decides which code carries a command out. run_command hands a kPosted row to the desk
// and returns, so a case for it in the switches of commands.cpp would not be reached. A kNow row
// does go through those switches, and without a case there it ends in their default branch.
// Changing a row from one to the other therefore means moving its handling too.
constexpr CommandRuns kNow = CommandRuns::Now, kPosted = CommandRuns::Posted;

// In the order of the enum, which command_info relies on (a unit test holds it to that).
std::vector<CommandInfo> make_table() {
  // A row's position is its key: None is found at 0, Select at 1 and Open at 3. A row added or
  // moved here without the same change in the enum would give every command between the two places
  // another command's label and rules. An empty label still needs its row, because the account and
  // timing columns are read for it as well.
  return {
      {Command::None, "", kProgram, kNow},
      {Command::Select, "", kAccount, kNow},
      {Command::SelectInSidebar, "", kAccount, kNow},
      {Command::Open, "Mở Zalo", kAccount, kNow},
      {Command::Restart, "Khởi động lại", kAccount, kNow},
      {Command::Stop, "Tắt", kAccount, kNow},
      {Command::Reattach, "", kAccount, kNow},
      {Command::Rename, "Đổi tên và màu…", kAccount, kPosted},
      {Command::MoveUp, "Chuyển lên", kAccount, kNow},
      {Command::MoveDown, "Chuyển xuống", kAccount, kNow},
      {Command::ChangePicture, "Đổi ảnh đại diện…", kAccount, kPosted},
      {Command::ResetPicture, "Dùng lại chữ viết tắt", kAccount, kPosted},
      {Command::ToggleMuted, "Tắt thông báo của tài khoản này", kAccount, kNow},
      {Command::SnoozeMenu, "Tạm tắt báo", kAccount, kNow},
      {Command::SnoozeHour, "1 giờ", kAccount, kNow},
      {Command::SnoozeFourHours, "4 giờ", kAccount, kNow},
      {Command::SnoozeUntilMorning, "Đến 8 giờ sáng mai", kAccount, kNow},
      {Command::SnoozeEnd, "Bật báo lại ngay", kAccount, kNow},
      {Command::ToggleAutostart, "Tự mở khi khởi động Brivan", kAccount, kNow},
      {Command::OpenAccountFolder, "Mở thư mục dữ liệu của tài khoản", kAccount, kPosted},
      {Command::ClearCache, "Dọn bộ nhớ đệm…", kAccount, kPosted},
      {Command::RestNow, "Cho nghỉ ngay", kAccount, kNow},
      {Command::RestAfterMenu, "Tự nghỉ khi không dùng", kAccount, kNow},
      {Command::RestAfterNever, "Không tự nghỉ", kAccount, kNow},
      {Command::RestAfter15, "Sau 15 phút", kAccount, kNow},
      {Command::RestAfter30, "Sau 30 phút (đề xuất)", kAccount, kNow},
      {Command::RestAfter60, "Sau 1 giờ", kAccount, kNow},
      {Command::RestAfter120, "Sau 2 giờ", kAccount, kNow},
      {Command::ToggleNeverRest, "Không bao giờ cho nghỉ", kAccount, kNow},
      {Command::Delete, "Xóa tài khoản…", kAccount, kPosted},
      {Command::AddAccount, "", kProgram, kPosted},
      {Command::Settings, "", kProgram, kPosted},
      {Command::ToggleSidebar, "", kProgram, kNow},
      {Command::QuickSwitcher, "", kProgram, kPosted},
      {Command::ShowWindow, "Mở Brivan", kProgram, kNow},
      {Command::ShowBalloonAccount, "", kProgram, kNow},
      {Command::Quit, "Thoát Brivan", kProgram, kPosted},
      {Command::ToggleNotify, "Thông báo khi có tin nhắn mới", kProgram, kNow},
      {Command::ToggleHideContent, "Ẩn nội dung tin trong thông báo", kProgram, kNow},
      {Command::ToggleQuietHours, "", kProgram, kNow},
      {Command::ToggleCloseToTray, "Bấm X thì chạy ẩn dưới khay hệ thống", kProgram, kNow},
      {Command::ToggleStartWithWindows, "Khởi động cùng Windows", kProgram, kPosted},
      {Command::DuplicateNotificationHint, "Tắt thông báo trùng của Zalo gốc…", kProgram, kPosted},
      {Command::Shortcuts, "Phím tắt…", kProgram, kPosted},
      {Command::DisplayEmbedded, "Hiển thị: nhúng Zalo vào trong ứng dụng", kProgram, kNow},
      {Command::DisplayAttached, "Hiển thị: cửa sổ Zalo gắn kèm (dùng khi nhúng bị lỗi)", kProgram, kNow},
      {Command::ChooseZaloExe, "Chọn vị trí Zalo.exe…", kProgram, kPosted},
      {Command::OpenDataFolder, "Mở thư mục dữ liệu", kProgram, kPosted},
      {Command::MoveAccountFolders, "Chuyển dữ liệu sang ổ khác…", kProgram, kPosted},
      {Command::DownloadZalo, "", kProgram, kPosted},
      {Command::CheckForUpdate, "Kiểm tra phiên bản mới…", kProgram, kPosted},
      {Command::HomePage, std::string("Trang chủ ") + kMakerName, kProgram, kPosted},
      {Command::Donate, "Mời Brivan ly cà phê…", kProgram, kPosted},
      {Command::Licence, "Giấy phép", kProgram, kPosted},
      {Command::About, "Giới thiệu Brivan", kProgram, kPosted},
  };
}

}  // namespace

// The reference points into a table that lives until the program ends, so callers may keep it.
const CommandInfo& command_info(Command command) {
  // Initialised once, on the first call; later calls only index it.
  static const std::vector<CommandInfo> table = make_table();
  const auto i = static_cast<std::size_t>(command);
  // A value past the last row gets the row of None: no label, not for an account, runs now.
  // run_command then finds no case for it and does nothing. The cast to an unsigned type lets this
  // one comparison catch negative values too, since they become very large. The fallback relies on
  // the table having at least its first row.
  return i < table.size() ? table[i] : table[0];
}

}  // namespace brivan
