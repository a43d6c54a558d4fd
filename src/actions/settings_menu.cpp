/*
 * Builds the settings menu and the texts behind it as plain data, without calling Windows. The
 * Win32 side fills a SettingsMenuState from the configuration and the registry, passes it to
 * settings_menu_items and shows the result. Nothing here keeps state between calls, so the same
 * arguments give the same items and texts. The start-up value is more than display text: it is
 * stored in the registry and compared again later.
 */
#include "actions/settings_menu.h"

#include <iterator>

#include "program/product.h"

namespace brivan {

// A const at namespace scope is private to its file by default. The extern declarations in the
// header give this text and the URI below external linkage, so that include must stay.
const char kDuplicateNotificationHintText[] =
    "Mỗi phiên Zalo vẫn tự hiện thông báo riêng, nhưng thông báo của Zalo không cho biết tin đến tài khoản nào."
    "\n\nNếu thấy thông báo của Brivan hoạt động tốt, bạn có thể tắt thông báo của Zalo để không bị báo trùng:"
    "\nWindows Settings → System → Notifications → Zalo → Tắt."
    "\n\nBấm OK để mở trang cài đặt thông báo của Windows.";

const char kNotificationSettingsUri[] = "ms-settings:notifications";

namespace {

// Fixed text, not derived from the key handling: a shortcut that changes has to be changed here as
// well.
const char kShortcutHelpText[] =
    "Phím tắt dùng được ở mọi nơi trong cửa sổ Brivan, cả khi đang gõ trong Zalo:\n\n"
    "Ctrl+1 … Ctrl+9\tChọn tài khoản thứ 1 … 9\n"
    "Ctrl+Tab\tTài khoản kế tiếp\n"
    "Ctrl+Shift+Tab\tTài khoản trước đó\n"
    "Ctrl+Shift+U\tTài khoản kế tiếp có tin chưa đọc\n"
    "Ctrl+K\tTìm nhanh tài khoản theo tên\n\n"
    "Khi thanh tài khoản đang được chọn:\n\n"
    "↑ ↓ Home End\tChuyển giữa các tài khoản\n"
    "Enter\tMở Zalo của tài khoản đang tắt\n"
    "Shift+F10\tMenu của tài khoản\n"
    "F2\tĐổi tên\n"
    "Delete\tXóa tài khoản";

}  // namespace

// The sentence carries no full stop because shortcut_help_text continues it. An empty list would
// leave it without a key, so that caller tests for one first.
std::string refused_keys_line(const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
  return "Phím tắt " + list + " đang được chương trình khác dùng";
}

std::string shortcut_help_text(const std::vector<std::string>& refused_keys) {
  if (refused_keys.empty()) return kShortcutHelpText;
  return std::string(kShortcutHelpText) + "\n\n" + refused_keys_line(refused_keys) + ", Brivan tạm không dùng được.";
}

std::vector<MenuItem> settings_menu_items(const SettingsMenuState& s) {
  // The quiet hours entry is written out by hand because its label carries the configured hours.
  // DisplayEmbedded and DisplayAttached take opposite values of the same flag, so exactly one of
  // them is marked.
  return {
      menu_entry(Command::ToggleNotify, s.notify),
      // Hiding the content means nothing while there are no notifications.
      menu_entry(Command::ToggleHideContent, s.hide_content, s.notify),
      {s.quiet_hours_label, Command::ToggleQuietHours, s.quiet_hours, s.notify},
      menu_entry(Command::ToggleCloseToTray, s.close_to_tray),
      menu_entry(Command::ToggleStartWithWindows, s.starts_with_windows),
      menu_entry(Command::DuplicateNotificationHint),
      menu_entry(Command::Shortcuts),
      {},
      menu_entry(Command::DisplayEmbedded, s.embed),
      menu_entry(Command::DisplayAttached, !s.embed),
      {},
      menu_entry(Command::ChooseZaloExe),
      menu_entry(Command::OpenDataFolder),
      menu_entry(Command::MoveAccountFolders),
      {},
      menu_entry(Command::CheckForUpdate),
      menu_entry(Command::HomePage),
      menu_entry(Command::Donate),
      menu_entry(Command::Licence),
      menu_entry(Command::About),
  };
}

// The quotes keep a path with spaces in one piece: C:\My Apps\b.exe gives "C:\My Apps\b.exe"
// --tray. forget_own_startup_entry rebuilds this string to recognise its own entry, so entries
// written in an older format would stop matching after a change here.
std::string run_entry_value(const std::string& program_path) { return "\"" + program_path + "\" --tray"; }

// A missing path and an empty one both show as not found.
std::string about_text(const std::optional<std::string>& zalo_exe, const std::string& data_dir,
                       const std::string& home_url) {
  const std::string lines[] = {
      std::string(kProductName) + " " + kVersion,
      "Chạy nhiều tài khoản Zalo PC trên cùng một máy tính.",
      "",
      std::string("Phát triển bởi ") + kMakerName + " — " + home_url,
      "Mỗi tài khoản một cửa sổ riêng, tin mới báo rõ tài khoản nào.",
      "",
      "Quyền riêng tư:",
      "• Brivan không kết nối Internet và không thu thập dữ liệu gì.",
      "• Mỗi tài khoản Zalo có một thư mục dữ liệu riêng trên máy bạn.",
      "• Brivan không sửa và không chèn mã vào Zalo.",
      "",
      "Brivan không phải sản phẩm chính thức của Zalo / VNG.",
      "",
      "Zalo.exe: " + (zalo_exe && !zalo_exe->empty() ? *zalo_exe : std::string("(chưa tìm thấy)")),
      "Dữ liệu: " + data_dir,
  };
  // The first line goes in before the loop so that the text does not start with a line break; an
  // empty string in the array becomes a blank line.
  std::string text = lines[0];
  for (std::size_t i = 1; i < std::size(lines); ++i) text += "\n" + lines[i];
  return text;
}

std::string licence_text() {
  return std::string("Giấy phép sử dụng Brivan\n\nBản quyền © ") + kMakerName +
         ". Mọi quyền được bảo lưu."
         "\n\nBạn được dùng Brivan miễn phí, cho việc riêng cũng như cho công việc kinh doanh, trên bao nhiêu "
         "máy tính tùy ý."
         "\n\nBrivan được cung cấp \"nguyên trạng\", không kèm bất kỳ bảo đảm nào; nhà phát triển không chịu "
         "trách nhiệm về thiệt hại phát sinh từ việc sử dụng phần mềm."
         "\n\nLưu ý:"
         "\n• Brivan là phần mềm độc lập, không phải sản phẩm chính thức và không liên kết với Zalo / VNG."
         "\n• \"Zalo\" là nhãn hiệu của chủ sở hữu tương ứng."
         "\n• Brivan chạy ứng dụng Zalo PC gốc do người dùng tự cài đặt; người dùng tự chịu trách nhiệm tuân thủ "
         "điều khoản sử dụng của Zalo."
         "\n\nCảm ơn bạn đã dùng Brivan.";
}

}  // namespace brivan
