// Adding an account through the dialog, as a user would: the add button, the
// name field, Enter or Escape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>

#include "base/file_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

class AccountsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    Config config = test::standin_config({"a0", "a1"});
    for (Account& a : config.accounts) a.autostart = false;
    config.selected = "a0";
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
  }
  // Clicks "Thêm tài khoản" at the foot of the sidebar (96 DPI) until the dialog
  // opens: the first click may come before the first paint laid out the regions.
  HWND open_add_dialog() {
    RECT client;
    GetClientRect(main, &client);
    const LPARAM at = MAKELPARAM(124, client.bottom - 98 + 20);
    HWND dialog = nullptr;
    test::wait_until([&] {
      PostMessageW(main, WM_MOUSEMOVE, 0, at);
      PostMessageW(main, WM_LBUTTONUP, 0, at);
      return test::wait_until([&] { return (dialog = dialog_window()) != nullptr; }, 1s);
    });
    return dialog;
  }
  DWORD pid() { return brivan->process().pid(); }
  // "Xóa tài khoản…", the last entry of the first account's menu: the question
  // once it is shown, with its texts.
  HWND deletion_question() {
    HWND box = nullptr;
    test::wait_until([&] {
      return test::choose_from_menu(pid(), [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26)); },
                                    {VK_END, VK_RETURN}) &&
             test::wait_until([&] { return (box = test::find_process_window(pid(), L"#32770")) != nullptr; }, 2s);
    });
    if (box && !test::wait_until([&] {
          return test::window_texts(box).find("Xóa tài khoản \"Tài khoản a0\" khỏi Brivan?") != std::string::npos;
        })) {
      return nullptr;
    }
    return box;
  }
  // The dialog once it is shown: its window exists before its field and buttons do.
  HWND dialog_window() {
    HWND dialog = test::find_process_window(pid(), L"BrivanDialog");
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
  }
  Config config() {
    auto parsed = test::saved_config(local.path());
    return parsed ? *parsed : Config{};
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr;
};

TEST_F(AccountsE2e, EnterAddsTheTrimmedNameSelectsItAndOpensIt) {
  HWND dialog = open_add_dialog();
  ASSERT_NE(dialog, nullptr);
  HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  wchar_t proposed[64] = {};
  SendMessageW(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(proposed));
  EXPECT_EQ(from_wide(proposed), "Zalo 3");
  EXPECT_FALSE(IsWindowEnabled(main));  // the main window waits for the dialog

  // Typed over the proposal, which the dialog opened selected.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t c : to_wide("  Bán hàng 1  ")) PostMessageW(edit, WM_CHAR, c, 0);
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);

  ASSERT_TRUE(test::wait_until([&] { return config().accounts.size() == 3; }));
  const Config saved = config();
  const Account& added = saved.accounts[2];
  EXPECT_EQ(added.name, "Bán hàng 1");
  EXPECT_EQ(added.color, 2u);
  EXPECT_TRUE(added.autostart);
  EXPECT_THAT(added.id, ::testing::StartsWith("acc"));
  EXPECT_EQ(saved.selected, added.id);
  EXPECT_TRUE(brivan->wait_for_log("Thêm tài khoản Bán hàng 1 (" + added.id + ")"));
  EXPECT_TRUE(brivan->wait_for_log("Đã mở Zalo pid=")) << brivan->log();
  EXPECT_EQ(test::launched_pids(brivan->log()).size(), 1u);
  EXPECT_TRUE(test::wait_until([&] { return dialog_window() == nullptr && IsWindowEnabled(main); }));
}

TEST_F(AccountsE2e, EscapeAddsNothing) {
  HWND dialog = open_add_dialog();
  ASSERT_NE(dialog, nullptr);
  HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Không thêm"));
  PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(test::wait_until([&] { return dialog_window() == nullptr && IsWindowEnabled(main); }));
  EXPECT_EQ(config().accounts.size(), 2u);
  EXPECT_THAT(brivan->log(), ::testing::Not(HasSubstr("Thêm tài khoản")));
}

// "Xóa tài khoản…" is the last entry of the account menu; the question that
// follows has No as its default, so only an explicit Yes deletes.
TEST_F(AccountsE2e, DeletingFromTheMenuAsksFirstAndNoKeepsEverything) {
  const auto folder = local.path() / L"Brivan" / L"profiles" / L"a0";
  std::filesystem::create_directories(folder / L"AppData");
  const auto delete_first_account = [&](int answer) {
    HWND box = deletion_question();
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, answer, 0);
    ASSERT_TRUE(test::wait_until([&] { return !IsWindow(box); }));
  };

  delete_first_account(IDNO);
  // A click on the second account, handled after the answer: once its selection
  // is saved, a deletion that went on regardless would show in the file.
  ASSERT_TRUE(test::select_row_until_saved(main, local.path(), 1, "a1"));
  EXPECT_EQ(config().accounts.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(folder / L"AppData"));

  delete_first_account(IDYES);
  ASSERT_TRUE(test::wait_until([&] { return config().accounts.size() == 1; }));
  EXPECT_EQ(config().accounts[0].id, "a1");
  EXPECT_EQ(config().selected, "a1");
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(brivan->wait_for_log("Đã xóa tài khoản Tài khoản a0 (a0)"));
}

// Files Zalo saved in the account's own folders (a received file in its
// Downloads, one saved with "Save as" in its Documents) are named by the
// question and, answered Yes, moved to the user's Downloads before the account
// goes. A link in the account's folder (a junction to the user's Music; here a
// Linux link, which Wine shows alike) is never followed: what it names stays.
TEST_F(AccountsE2e, DeletingOffersToMoveTheFilesZaloSavedAndNeverFollowsALink) {
  const auto folder = local.path() / L"Brivan" / L"profiles" / L"a0";
  std::filesystem::create_directories(folder / L"Downloads");
  std::filesystem::create_directories(folder / L"Documents");
  write_file(folder / L"Downloads" / L"hóa đơn.pdf", "một hóa đơn", false);
  write_file(folder / L"Documents" / L"ghi chú.docx", "ghi chú", false);
  test::TempDir music;
  write_file(music.path() / L"bài hát.mp3", "nhạc", false);
  const test::LinuxLink link(folder / L"Music", music.path());
  ASSERT_TRUE(link.made());
  PWSTR known = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &known)));
  // The user's Downloads is this Wine prefix's: the moved files go after the test.
  const std::filesystem::path moved = std::filesystem::path(known) / L"Brivan - Tài khoản a0";
  CoTaskMemFree(known);
  std::filesystem::remove_all(moved);
  struct Gone {
    std::filesystem::path folder;
    ~Gone() { std::filesystem::remove_all(folder); }
  } gone{moved};

  HWND box = deletion_question();
  ASSERT_NE(box, nullptr);
  const std::string texts = test::window_texts(box);
  EXPECT_THAT(texts, HasSubstr("còn 2 tệp"));
  EXPECT_THAT(texts, HasSubstr("Có: chuyển các tệp này sang " + from_wide(moved.wstring())));
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(test::wait_until([&] { return config().accounts.size() == 1; })) << brivan->log();
  EXPECT_EQ(read_file(moved / L"Downloads" / L"hóa đơn.pdf"), "một hóa đơn");
  EXPECT_EQ(read_file(moved / L"Documents" / L"ghi chú.docx"), "ghi chú");
  EXPECT_FALSE(std::filesystem::exists(folder / L"Downloads"));
  EXPECT_EQ(read_file(music.path() / L"bài hát.mp3"), "nhạc");
}

// A deleted account's folder of thousands of files goes on the storage thread:
// Brivan opens a menu while it goes, and the footer says it is deleting.
TEST_F(AccountsE2e, ALargeFolderIsDeletedWhileBrivanGoesOnAnswering) {
  const auto folder = local.path() / L"Brivan" / L"profiles" / L"a0";
  for (int d = 0; d < 40; ++d) {
    const auto sub = folder / L"AppData" / (L"Cache" + std::to_wstring(d));
    std::filesystem::create_directories(sub);
    for (int f = 0; f < 100; ++f) write_file(sub / (std::to_wstring(f) + L".bin"), "x", false);
  }
  HWND box = deletion_question();
  ASSERT_NE(box, nullptr);
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindow(box); }));
  // The account menu of the row left, asked for at once. Under Wine a menu that
  // opens while the box's X focus is still being handed back is cancelled at
  // once; it is asked for again then, as a user would.
  HWND menu = nullptr;
  ASSERT_TRUE(test::wait_until([&] {
    PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90));
    return test::wait_until([&] { return (menu = test::find_process_window(pid(), L"#32768", true)) != nullptr; },
                            250ms) &&
           test::wait_for_menu_tracking(menu, 250ms);
  }));
  EXPECT_TRUE(std::filesystem::exists(folder)) << "the menu waited for the deletion";
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(test::wait_until([&] { return !std::filesystem::exists(folder); }));
  EXPECT_THAT(brivan->log(), ::testing::Not(HasSubstr("Không xóa hết được")));
}

// config.json edited by hand while Brivan runs: an account added there appears
// in the sidebar and survives the next save; a broken edit leaves the running
// list as it was and is copied aside.
TEST_F(AccountsE2e, HandEditsWhileRunningAreTakenAndABrokenOneIsKeptAside) {
  const auto dir = local.path() / L"Brivan";
  Config edited = config();
  edited.accounts.push_back({"a2", "Thêm tay"});
  test::write_config(local.path(), edited);
  ASSERT_TRUE(brivan->wait_for_log("Đọc lại config.json (sửa từ bên ngoài)")) << brivan->log();
  ASSERT_TRUE(test::select_row_until_saved(main, local.path(), 2, "a2"));
  EXPECT_EQ(config().accounts, edited.accounts);

  const std::string broken = "{\"accounts\": [";
  write_file(dir / L"config.json", broken, false);
  ASSERT_TRUE(brivan->wait_for_log("config.json sửa từ bên ngoài bị lỗi, giữ cài đặt đang chạy: dòng 1"));
  // Brivan may read the file while this test is still writing it (empty, then
  // whole): the copy of the whole text follows the second read.
  EXPECT_TRUE(test::wait_until([&] {
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().filename().wstring().starts_with(L"config.broken-")) {
        kept = kept || test::read_text(entry.path()) == broken;
      }
    }
    return kept;
  }));
  // The running list, three accounts, is what the next save writes.
  ASSERT_TRUE(test::select_row_until_saved(main, local.path(), 0, "a0"));
  EXPECT_EQ(config().accounts, edited.accounts);
  EXPECT_EQ(test::count(brivan->log(), "Đọc lại config.json"), 1u);
}

}  // namespace
}  // namespace brivan
