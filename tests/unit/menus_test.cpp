/*
 * Checks the two menus as plain data, with no window opened. A builder turns an account or
 * settings state into a list of MenuItem values, and the tests compare that list's order, labels,
 * ticks and greyed entries with what the state calls for. Lookups go by command rather than by
 * position, so most checks survive a reordering, while one test for each menu pins the full order.
 * The remaining tests pin parts of the longer texts: the questions asked before clearing or
 * deleting, the start-up command line, and the about and licence texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/account_menu.h"
#include "actions/settings_menu.h"

namespace brivan {
namespace {

using C = Command;

// Returns a pointer into the caller's vector, so that vector must be a named variable that
// outlives the pointer. The first match wins, which matters for Command::None as it occurs more
// than once. Submenus are not searched: a nested entry is found by passing its submenu as the
// list. A command that is absent gives null.
const MenuItem* find(const std::vector<MenuItem>& items, Command command) {
  for (const MenuItem& item : items) {
    if (item.command == command) return &item;
  }
  return nullptr;
}

// Flattens one level only, keeping the None entries, so an order check also pins where the groups
// are divided. Submenus need a call of their own.
std::vector<Command> commands(const std::vector<MenuItem>& items) {
  std::vector<Command> out;
  for (const MenuItem& item : items) out.push_back(item.command);
  return out;
}

TEST(AccountMenu, OrderAndFirstEntryFollowTheSession) {
  for (const bool session : {false, true}) {
    SCOPED_TRACE(session ? "running" : "stopped");
    const auto items = account_menu_items({"a", "An"}, {.has_session = session});
    // The first slot holds one command or the other, never both: Restart with a session, Open
    // without. ElementsAre demands the exact length too, so an entry added to the menu fails here
    // until it is listed.
    const Command first = session ? C::Restart : C::Open;
    EXPECT_THAT(
        commands(items),
        ::testing::ElementsAre(first, C::Stop, C::None, C::Rename, C::MoveUp, C::MoveDown, C::ChangePicture,
                               C::ResetPicture, C::ToggleMuted, C::SnoozeMenu, C::ToggleAutostart, C::OpenAccountFolder,
                               C::ClearCache, C::RestNow, C::RestAfterMenu, C::ToggleNeverRest, C::None, C::Delete));
    EXPECT_EQ(items[0].label, session ? "Khởi động lại" : "Mở Zalo");
  }
  const auto items = account_menu_items({"a", "An"}, {});
  EXPECT_EQ(find(items, Command::Delete)->label, "Xóa tài khoản…");
  EXPECT_EQ(find(items, Command::ResetPicture)->label, "Dùng lại chữ viết tắt");
  EXPECT_EQ(find(items, Command::ClearCache)->label, "Dọn bộ nhớ đệm…");
}

// Each entry greyed and checked as the account and its session say: one row per
// entry and state that matters, the rest of the menu in the state it names.
TEST(AccountMenu, EachEntryIsEnabledAndCheckedAsTheAccountSays) {
  // One row tests one entry. The state text serves just the failure trace, and the other entries
  // of the same menu are not looked at, so a rule that concerns two entries needs two rows.
  struct Case {
    const char* state;
    Account account;
    AccountMenuState menu;
    Command command;
    bool enabled, checked;
  };
  // The last two values are autostart and muted, in that order. Swapping them would still compile,
  // as both are bool.
  const Account plain{"a", "An", 0, false, false}, muted{"a", "An", 0, false, true},
      autostart{"a", "An", 0, true, false};
  // Each copy differs from the plain account in a single field, so a changed tick can come from
  // that field alone. The 45 minutes are not among the times offered, yet the parent entry must be
  // ticked: its tick tells that a time is set, not that the submenu shows it.
  Account resting_after = plain, pinned = plain;
  resting_after.rest_after_minutes = 45;
  pinned.never_rest = true;
  // Fields left out keep their defaults, and the stopped rows rely on has_folder being true by
  // default. The state without a folder has a picture on purpose: otherwise ResetPicture would be
  // greyed for lack of a picture and the row would prove nothing about the folder. Likewise
  // running and may_rest differ only in may_rest, so a session by itself does not enable RestNow.
  const AccountMenuState stopped{}, running{.has_session = true}, with_picture{.has_picture = true},
      no_folder{.has_session = false, .has_picture = true, .has_folder = false}, snoozed{.snoozed = true},
      may_rest{.has_session = true, .may_rest = true};
  const Case cases[] = {
      {"stopped", plain, stopped, C::Open, true, false},
      {"stopped", plain, stopped, C::Stop, false, false},
      {"running", plain, running, C::Restart, true, false},
      {"running", plain, running, C::Stop, true, false},
      {"no picture", plain, stopped, C::ResetPicture, false, false},
      {"a picture", plain, with_picture, C::ResetPicture, true, false},
      {"a picture", plain, with_picture, C::ChangePicture, true, false},
      {"not muted", plain, stopped, C::ToggleMuted, true, false},
      {"muted", muted, stopped, C::ToggleMuted, true, true},
      {"no autostart", plain, stopped, C::ToggleAutostart, true, false},
      {"autostart", autostart, stopped, C::ToggleAutostart, true, true},
      {"not snoozed", plain, stopped, C::SnoozeMenu, true, false},
      {"snoozed", plain, snoozed, C::SnoozeMenu, true, true},
      {"stopped", plain, stopped, C::ChangePicture, true, false},
      {"stopped", plain, stopped, C::Rename, true, false},
      {"stopped", plain, stopped, C::OpenAccountFolder, true, false},
      {"stopped", plain, stopped, C::Delete, true, false},
      {"stopped", plain, stopped, C::ClearCache, true, false},
      {"running", plain, running, C::ClearCache, true, false},
      // An id that cannot name a folder keeps only what stays off the disk.
      {"no folder", plain, no_folder, C::ChangePicture, false, false},
      {"no folder", plain, no_folder, C::ResetPicture, false, false},
      {"no folder", plain, no_folder, C::OpenAccountFolder, false, false},
      {"no folder", plain, no_folder, C::ClearCache, false, false},
      {"no folder", plain, no_folder, C::Open, true, false},
      {"no folder", plain, no_folder, C::Rename, true, false},
      {"no folder", plain, no_folder, C::ToggleMuted, true, false},
      {"no folder", plain, no_folder, C::ToggleAutostart, true, false},
      {"no folder", plain, no_folder, C::Delete, true, false},
      {"running", plain, running, C::RestNow, false, false},
      {"may rest", plain, may_rest, C::RestNow, true, false},
      {"never rests by itself", plain, stopped, C::RestAfterMenu, true, false},
      {"rests by itself", resting_after, stopped, C::RestAfterMenu, true, true},
      {"not pinned", plain, stopped, C::ToggleNeverRest, true, false},
      {"pinned", pinned, stopped, C::ToggleNeverRest, true, true},
  };
  for (const Case& c : cases) {
    // The command is printed as its number, because a stream has no text for the enum value.
    SCOPED_TRACE(testing::Message() << c.state << ", command " << static_cast<int>(c.command));
    const auto items = account_menu_items(c.account, c.menu);
    const MenuItem* item = find(items, c.command);
    // ASSERT leaves the test here when the entry is missing, since the next two lines dereference
    // the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->enabled, c.enabled);
    EXPECT_EQ(item->checked, c.checked);
  }
}

// The time the account rests after is ticked; a time set by hand in config.json
// that the menu does not offer ticks none of them.
TEST(AccountMenu, TheRestSubmenuTicksTheTimeSet) {
  // Collects every ticked label instead of the first, so two ticks at once would show up as a
  // failure, and no tick gives an empty list.
  const auto ticked = [](std::optional<std::uint32_t> minutes) {
    Account a{"a", "An"};
    a.rest_after_minutes = minutes;
    std::vector<std::string> labels;
    // The list needs a name: the loop walks a submenu inside it, and a temporary would be
    // destroyed before the first step.
    const auto items = account_menu_items(a, {});
    for (const MenuItem& item : find(items, Command::RestAfterMenu)->submenu) {
      if (item.checked) labels.push_back(item.label);
    }
    return labels;
  };
  // No value means the account never rests by itself, and that choice has an entry of its own to
  // tick. This differs from 45 below, which is a set time without an entry and so ticks nothing.
  EXPECT_THAT(ticked(std::nullopt), ::testing::ElementsAre("Không tự nghỉ"));
  EXPECT_THAT(ticked(30u), ::testing::ElementsAre("Sau 30 phút (đề xuất)"));
  EXPECT_THAT(ticked(120u), ::testing::ElementsAre("Sau 2 giờ"));
  EXPECT_THAT(ticked(45u), ::testing::IsEmpty());
  const auto items = account_menu_items({"a", "An"}, {});
  EXPECT_EQ(find(items, Command::RestAfterMenu)->label, "Tự nghỉ khi không dùng");
  EXPECT_THAT(
      commands(find(items, Command::RestAfterMenu)->submenu),
      ::testing::ElementsAre(C::RestAfterNever, C::RestAfter15, C::RestAfter30, C::RestAfter60, C::RestAfter120));
}

TEST(AccountMenu, TheSnoozeSubmenuOffersAnEndOnlyWhileSnoozed) {
  // Both lists stay alive to the end of the test because the one pointer looks first into this
  // list and then into the snoozed one.
  const auto plain = account_menu_items({"a", "An"}, {});
  const MenuItem* snooze = find(plain, Command::SnoozeMenu);
  ASSERT_NE(snooze, nullptr);
  EXPECT_EQ(snooze->label, "Tạm tắt báo");
  // Compared as whole items, where most other checks take the commands alone, so the labels are
  // pinned together with the order.
  EXPECT_EQ(snooze->submenu, (std::vector<MenuItem>{{"1 giờ", Command::SnoozeHour},
                                                    {"4 giờ", Command::SnoozeFourHours},
                                                    {"Đến 8 giờ sáng mai", Command::SnoozeUntilMorning}}));

  const auto snoozed = account_menu_items({"a", "An"}, {.snoozed = true});
  snooze = find(snoozed, Command::SnoozeMenu);
  // Snoozing keeps the three durations, so a running snooze can be set anew, and appends a divider
  // and the entry that ends it.
  EXPECT_THAT(commands(snooze->submenu),
              ::testing::ElementsAre(C::SnoozeHour, C::SnoozeFourHours, C::SnoozeUntilMorning, C::None, C::SnoozeEnd));
  EXPECT_EQ(find(snooze->submenu, Command::SnoozeEnd)->label, "Bật báo lại ngay");
}

// The question says what goes (with its size when it was measured) and what
// stays, and asks to stop Zalo only when it runs.
TEST(AccountMenu, TheClearingQuestionSaysWhatGoesWhatStaysAndWhetherZaloStops) {
  // The size is in bytes: 340 shifted left by 20 is 356,515,840, shown as 340 MB. The last
  // argument tells whether the account is running; here it is not, so the closing request to stop
  // must be absent.
  const std::string stopped = clear_cache_question("Shop A", 340ull << 20, false);
  EXPECT_THAT(stopped, ::testing::StartsWith("Dọn bộ nhớ đệm của \"Shop A\"?\n\nBộ nhớ đệm của Zalo (khoảng 340 MB"));
  EXPECT_THAT(stopped, ::testing::HasSubstr("Đăng nhập, tin nhắn và các tệp, ảnh đã tải vẫn được giữ nguyên."));
  EXPECT_THAT(stopped, ::testing::Not(::testing::HasSubstr("Tắt và dọn?")));
  // With no measured size the bracketed figure disappears entirely, and the sentence runs straight
  // on from the cache to its removal instead of showing 0 MB.
  const std::string running = clear_cache_question("Shop A", std::nullopt, true);
  EXPECT_THAT(running, ::testing::HasSubstr("Bộ nhớ đệm của Zalo sẽ được xóa"));
  EXPECT_THAT(running, ::testing::EndsWith("\n\nTài khoản cần tắt Zalo trong lúc dọn. Tắt và dọn?"));
}

TEST(AccountMenu, DeletionQuestionNamesTheAccountAndTheProduct) {
  // Only the two ends are pinned, so the wording between them can change freely. Without a second
  // argument the question has no files to speak of and ends on its ordinary closing words.
  EXPECT_THAT(delete_account_question("Bán hàng 1"),
              ::testing::StartsWith("Xóa tài khoản \"Bán hàng 1\" khỏi Brivan?\n\nDữ liệu đăng nhập"));
  EXPECT_THAT(delete_account_question("Bán hàng 1"), ::testing::EndsWith("bất cứ lúc nào."));
}

// Files Zalo saved in the account's folder go with it unless moved: the
// question counts them and says what each answer does.
TEST(AccountMenu, DeletionQuestionNamesTheFilesLeftInTheAccount) {
  // The second argument holds the number of files, their total in bytes and the folder they would
  // move to. Here 5 shifted left by 20 is 5,242,880 bytes, shown as 5 MB. Each of the three
  // answers is explained on its own line, so the text must agree with what the buttons do.
  const std::string question =
      delete_account_question("Bán hàng 1", {3, 5ull << 20, "C:\\Users\\lan\\Downloads\\Brivan - Bán hàng 1"});
  EXPECT_THAT(question, ::testing::HasSubstr("còn 3 tệp (5 MB) Zalo đã lưu"));
  EXPECT_THAT(question, ::testing::EndsWith("\n\nCó: chuyển các tệp này sang C:\\Users\\lan\\Downloads\\Brivan - "
                                            "Bán hàng 1 rồi xóa tài khoản.\nKhông: xóa tài khoản cùng các tệp "
                                            "này.\nHủy: không xóa gì."));
}

// The twenty include the three None entries that divide the groups, leaving seventeen commands.
TEST(SettingsMenu, TwentyEntriesWithTheirCommands) {
  const auto items = settings_menu_items({});
  EXPECT_THAT(commands(items),
              ::testing::ElementsAre(C::ToggleNotify, C::ToggleHideContent, C::ToggleQuietHours, C::ToggleCloseToTray,
                                     C::ToggleStartWithWindows, C::DuplicateNotificationHint, C::Shortcuts, C::None,
                                     C::DisplayEmbedded, C::DisplayAttached, C::None, C::ChooseZaloExe,
                                     C::OpenDataFolder, C::MoveAccountFolders, C::None, C::CheckForUpdate, C::HomePage,
                                     C::Donate, C::Licence, C::About));
  EXPECT_EQ(find(items, Command::Shortcuts)->label, "Phím tắt…");
  EXPECT_EQ(find(items, Command::MoveAccountFolders)->label, "Chuyển dữ liệu sang ổ khác…");
  EXPECT_EQ(find(items, Command::ToggleQuietHours)->label, "Giờ yên lặng (22:00–07:00)");
  EXPECT_EQ(find(items, Command::HomePage)->label, "Trang chủ Mirtel Software");
  EXPECT_EQ(find(items, Command::DisplayAttached)->label, "Hiển thị: cửa sổ Zalo gắn kèm (dùng khi nhúng bị lỗi)");
}

TEST(SettingsMenu, ChecksAndGreyingFollowTheSettings) {
  // Every flag the checks below depend on is set explicitly, so this test does not lean on the
  // defaults.
  SettingsMenuState s;
  s.notify = false;
  s.hide_content = true;
  s.close_to_tray = false;
  s.starts_with_windows = true;
  s.embed = false;
  s.quiet_hours = true;
  auto items = settings_menu_items(s);
  // Hiding the content and quiet hours stay checked while notifications are off, but greyed.
  EXPECT_FALSE(find(items, Command::ToggleHideContent)->enabled);
  EXPECT_TRUE(find(items, Command::ToggleHideContent)->checked);
  EXPECT_FALSE(find(items, Command::ToggleQuietHours)->enabled);
  EXPECT_TRUE(find(items, Command::ToggleQuietHours)->checked);
  EXPECT_FALSE(find(items, Command::ToggleNotify)->checked);
  EXPECT_FALSE(find(items, Command::ToggleCloseToTray)->checked);
  EXPECT_TRUE(find(items, Command::ToggleStartWithWindows)->checked);
  // One flag drives both display entries, so exactly one is ticked: the attached one while embed
  // is false, and the embedded one after it is turned on below.
  EXPECT_FALSE(find(items, Command::DisplayEmbedded)->checked);
  EXPECT_TRUE(find(items, Command::DisplayAttached)->checked);

  s.embed = true;
  s.notify = true;
  items = settings_menu_items(s);
  EXPECT_TRUE(find(items, Command::ToggleHideContent)->enabled);
  EXPECT_TRUE(find(items, Command::DisplayEmbedded)->checked);
  EXPECT_FALSE(find(items, Command::DisplayAttached)->checked);
  // Counts over the whole menu, so an entry greyed by mistake is caught even if no check names it.
  // The None entries are included and must count as enabled too.
  int greyed = 0;
  for (const MenuItem& item : items) greyed += !item.enabled;
  EXPECT_EQ(greyed, 0);
}

TEST(SettingsMenu, RunEntryQuotesThePathAndStartsInTheTray) {
  // The quotes keep a path with a space in one piece: unquoted, Windows could take the part up to
  // the first space for the program. They stay even around an empty path, so the argument after
  // them keeps its place.
  EXPECT_EQ(run_entry_value("C:\\Program Files\\Brivan\\Brivan.exe"),
            "\"C:\\Program Files\\Brivan\\Brivan.exe\" --tray");
  EXPECT_EQ(run_entry_value(""), "\"\" --tray");
}

TEST(SettingsMenu, AboutTextNamesVersionZaloAndDataFolder) {
  // The version is spelled out in the expected text, so raising it means changing this test as
  // well. The two paths are expected at the very end, and the home page address is the one passed
  // in.
  const std::string found =
      about_text(std::string("C:\\Zalo\\Zalo.exe"), "C:\\Users\\An\\AppData\\Local\\Brivan", "https://home.test/");
  EXPECT_THAT(found, ::testing::StartsWith("Brivan 0.3.3\nChạy nhiều tài khoản Zalo PC trên cùng một máy tính.\n\n"
                                           "Phát triển bởi Mirtel Software — https://home.test/\n"));
  EXPECT_THAT(found, ::testing::HasSubstr("\n\nQuyền riêng tư:\n• Brivan không kết nối Internet"));
  EXPECT_THAT(found,
              ::testing::EndsWith("\n\nZalo.exe: C:\\Zalo\\Zalo.exe\nDữ liệu: C:\\Users\\An\\AppData\\Local\\Brivan"));
  // A program that was not found keeps its line, with a note in place of the path.
  EXPECT_THAT(about_text(std::nullopt, "D", "h"), ::testing::HasSubstr("\nZalo.exe: (chưa tìm thấy)\n"));
}

TEST(SettingsMenu, LicenceHasItsNoticeParagraph) {
  const std::string text = licence_text();
  // The leading blank line is part of the match, so the notice must start a paragraph of its own.
  // The match stops in mid-sentence, leaving the rest of that item free to change.
  EXPECT_THAT(text, ::testing::HasSubstr(
                        "\n\nLưu ý:\n• Brivan là phần mềm độc lập, không phải sản phẩm chính thức và không liên kết "
                        "với Zalo / VNG.\n• \"Zalo\" là nhãn hiệu của chủ sở hữu tương ứng.\n• Brivan chạy ứng dụng"));
  EXPECT_THAT(text, ::testing::HasSubstr("Mirtel Software"));
}

}  // namespace
}  // namespace brivan
