#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/account_menu.h"
#include "actions/settings_menu.h"

namespace brivan {
namespace {

const MenuItem* find(const std::vector<MenuItem>& items, std::uint32_t id) {
  for (const MenuItem& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::vector<std::uint32_t> ids(const std::vector<MenuItem>& items) {
  std::vector<std::uint32_t> out;
  for (const MenuItem& item : items) out.push_back(item.id);
  return out;
}

TEST(AccountMenu, OrderAndStatesFollowTheSessionThePictureAndTheFlags) {
  struct Case {
    bool session, picture, muted, autostart;
    const char* first_label;
  };
  for (const Case c : {Case{false, false, false, true, "Mở Zalo"}, Case{true, true, true, false, "Khởi động lại"},
                       Case{true, false, false, false, "Khởi động lại"}, Case{false, true, true, true, "Mở Zalo"}}) {
    SCOPED_TRACE(c.first_label + std::string(c.picture ? " picture" : "") + (c.muted ? " muted" : ""));
    const auto items = account_menu_items({"a", "An", 0, c.autostart, c.muted}, {c.session, c.picture});
    EXPECT_THAT(ids(items), ::testing::ElementsAre(1, 2, 0, 3, 15, 16, 8, 9, 7, 10, 4, 5, 0, 6));
    EXPECT_EQ(items[0].label, c.first_label);
    EXPECT_EQ(find(items, AccountCommand::kStop)->enabled, c.session);
    EXPECT_EQ(find(items, AccountCommand::kResetPicture)->enabled, c.picture);
    EXPECT_EQ(find(items, AccountCommand::kToggleMuted)->checked, c.muted);
    EXPECT_EQ(find(items, AccountCommand::kToggleAutostart)->checked, c.autostart);
    for (std::uint32_t id : {1u, 3u, 8u, 7u, 4u, 5u, 6u}) EXPECT_TRUE(find(items, id)->enabled) << id;
  }
  const auto items = account_menu_items({"a", "An"}, {});
  EXPECT_EQ(find(items, AccountCommand::kDelete)->label, "Xóa tài khoản…");
  EXPECT_EQ(find(items, AccountCommand::kResetPicture)->label, "Dùng lại chữ viết tắt");
}

TEST(AccountMenu, TheSnoozeSubmenuOffersAnEndOnlyWhileSnoozed) {
  const auto plain = account_menu_items({"a", "An"}, {});
  const MenuItem* snooze = find(plain, AccountCommand::kSnoozeMenu);
  ASSERT_NE(snooze, nullptr);
  EXPECT_EQ(snooze->label, "Tạm tắt báo");
  EXPECT_FALSE(snooze->checked);
  EXPECT_EQ(snooze->submenu, (std::vector<MenuItem>{{"1 giờ", AccountCommand::kSnoozeHour},
                                                    {"4 giờ", AccountCommand::kSnoozeFourHours},
                                                    {"Đến 8 giờ sáng mai", AccountCommand::kSnoozeUntilMorning}}));

  const auto snoozed = account_menu_items({"a", "An"}, {.snoozed = true});
  snooze = find(snoozed, AccountCommand::kSnoozeMenu);
  EXPECT_TRUE(snooze->checked);
  EXPECT_THAT(ids(snooze->submenu), ::testing::ElementsAre(11, 12, 13, 0, 14));
  EXPECT_EQ(find(snooze->submenu, AccountCommand::kSnoozeEnd)->label, "Bật báo lại ngay");
}

TEST(AccountMenu, AnAccountWithoutItsOwnFolderKeepsOnlyWhatStaysOffTheDisk) {
  const auto items =
      account_menu_items({"acc1.", "An"}, {.has_session = false, .has_picture = true, .has_folder = false});
  for (std::uint32_t id : {AccountCommand::kChangePicture, AccountCommand::kResetPicture, AccountCommand::kOpenFolder})
    EXPECT_FALSE(find(items, id)->enabled) << id;
  for (std::uint32_t id : {AccountCommand::kOpenOrRestart, AccountCommand::kRename, AccountCommand::kToggleMuted,
                           AccountCommand::kToggleAutostart, AccountCommand::kDelete})
    EXPECT_TRUE(find(items, id)->enabled) << id;
}

TEST(AccountMenu, DeletionQuestionNamesTheAccountAndTheProduct) {
  EXPECT_THAT(delete_account_question("Bán hàng 1"),
              ::testing::StartsWith("Xóa tài khoản \"Bán hàng 1\" khỏi Brivan?\n\nDữ liệu đăng nhập"));
}

TEST(SettingsMenu, NineteenEntriesWithTheirIdsAndNoTenOrEleven) {
  const auto items = settings_menu_items({});
  EXPECT_THAT(ids(items), ::testing::ElementsAre(1, 2, 17, 3, 4, 5, 18, 0, 6, 7, 0, 8, 9, 0, 16, 12, 15, 13, 14));
  EXPECT_EQ(find(items, SettingsCommand::kShortcuts)->label, "Phím tắt…");
  EXPECT_EQ(find(items, SettingsCommand::kToggleQuietHours)->label, "Giờ yên lặng (22:00–07:00)");
  EXPECT_EQ(find(items, 10), nullptr);
  EXPECT_EQ(find(items, 11), nullptr);
  EXPECT_EQ(find(items, SettingsCommand::kMakerHomePage)->label, "Trang chủ Mirtel Software");
  EXPECT_EQ(find(items, SettingsCommand::kDisplayAttached)->label,
            "Hiển thị: cửa sổ Zalo gắn kèm (dùng khi nhúng bị lỗi)");
}

TEST(SettingsMenu, ChecksAndGreyingFollowTheSettings) {
  SettingsMenuState s;
  s.notify = false;
  s.hide_content = true;
  s.close_to_tray = false;
  s.starts_with_windows = true;
  s.embed = false;
  s.quiet_hours = true;
  auto items = settings_menu_items(s);
  // Hiding the content and quiet hours stay checked while notifications are off, but greyed.
  EXPECT_FALSE(find(items, SettingsCommand::kToggleHideContent)->enabled);
  EXPECT_TRUE(find(items, SettingsCommand::kToggleHideContent)->checked);
  EXPECT_FALSE(find(items, SettingsCommand::kToggleQuietHours)->enabled);
  EXPECT_TRUE(find(items, SettingsCommand::kToggleQuietHours)->checked);
  EXPECT_FALSE(find(items, SettingsCommand::kToggleNotify)->checked);
  EXPECT_FALSE(find(items, SettingsCommand::kToggleCloseToTray)->checked);
  EXPECT_TRUE(find(items, SettingsCommand::kToggleStartWithWindows)->checked);
  EXPECT_FALSE(find(items, SettingsCommand::kDisplayEmbedded)->checked);
  EXPECT_TRUE(find(items, SettingsCommand::kDisplayAttached)->checked);

  s.embed = true;
  s.notify = true;
  items = settings_menu_items(s);
  EXPECT_TRUE(find(items, SettingsCommand::kToggleHideContent)->enabled);
  EXPECT_TRUE(find(items, SettingsCommand::kDisplayEmbedded)->checked);
  EXPECT_FALSE(find(items, SettingsCommand::kDisplayAttached)->checked);
  int greyed = 0;
  for (const MenuItem& item : items) greyed += !item.enabled;
  EXPECT_EQ(greyed, 0);
}

TEST(SettingsMenu, RunEntryQuotesThePathAndStartsInTheTray) {
  EXPECT_EQ(run_entry_value("C:\\Program Files\\Brivan\\Brivan.exe"),
            "\"C:\\Program Files\\Brivan\\Brivan.exe\" --tray");
  EXPECT_EQ(run_entry_value(""), "\"\" --tray");
}

TEST(SettingsMenu, AboutTextNamesVersionZaloAndDataFolder) {
  const std::string found =
      about_text(std::string("C:\\Zalo\\Zalo.exe"), "C:\\Users\\An\\AppData\\Local\\Brivan", "https://home.test/");
  EXPECT_THAT(found, ::testing::StartsWith("Brivan 0.3.3\nChạy nhiều tài khoản Zalo PC trên cùng một máy tính.\n\n"
                                           "Phát triển bởi Mirtel Software — https://home.test/\n"));
  EXPECT_THAT(found, ::testing::HasSubstr("\n\nQuyền riêng tư:\n• Brivan không kết nối Internet"));
  EXPECT_THAT(found,
              ::testing::EndsWith("\n\nZalo.exe: C:\\Zalo\\Zalo.exe\nDữ liệu: C:\\Users\\An\\AppData\\Local\\Brivan"));
  EXPECT_THAT(about_text(std::nullopt, "D", "h"), ::testing::HasSubstr("\nZalo.exe: (chưa tìm thấy)\n"));
}

TEST(SettingsMenu, LicenceHasItsNoticeParagraph) {
  const std::string text = licence_text();
  EXPECT_THAT(text, ::testing::HasSubstr(
                        "\n\nLưu ý:\n• Brivan là phần mềm độc lập, không phải sản phẩm chính thức và không liên kết "
                        "với Zalo / VNG.\n• \"Zalo\" là nhãn hiệu của chủ sở hữu tương ứng.\n• Brivan chạy ứng dụng"));
  EXPECT_THAT(text, ::testing::HasSubstr("Mirtel Software"));
}

}  // namespace
}  // namespace brivan
