// The accounts' folders in another place: Zalo opens there, a folder that is
// not there (a drive unplugged) is said so and nothing is made in its stead,
// and a move that a crash cut short is finished or undone by the next start.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/settings_menu.h"
#include "base/file_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "storage/profile_move.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::Brivan;
using test::TempDir;
using ::testing::HasSubstr;

std::string utf8(const fs::path& p) { return from_wide(p.wstring()); }

TEST(Storage, WithTheFoldersMovedZaloOpensInTheirNewPlaceOrNotAtAll) {
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "the folder is there" : "the drive is unplugged");
    TempDir local;
    const fs::path moved = local.path() / L"Ổ khác" / L"Zalo";
    Config config = test::standin_config({"a"});
    config.profiles_dir = utf8(moved);
    test::write_config(local.path(), config);
    if (there) {
      fs::create_directories(moved / L"a");
      write_file(moved / L"a" / L"standin.txt", "window Zalo\n", false);
    }
    Brivan brivan(local.path());
    ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
    if (there) {
      ASSERT_TRUE(brivan.wait_for_log("Gắn cửa sổ")) << brivan.log();
      const std::string record = test::read_text(moved / L"a" / L"standin-record.txt");
      EXPECT_THAT(record, HasSubstr("\nUSERPROFILE=" + utf8(moved / L"a") + "\n"));
    } else {
      EXPECT_TRUE(brivan.wait_for_log("Lỗi mở a: Không tìm thấy thư mục dữ liệu của các tài khoản: " + utf8(moved)))
          << brivan.log();
      EXPECT_TRUE(test::launched_pids(brivan.log()).empty());
      EXPECT_FALSE(fs::exists(moved));
    }
    EXPECT_FALSE(fs::exists(local.path() / L"Brivan" / L"profiles" / L"a"));
    EXPECT_EQ(brivan.close(), 0u);
  }
}

// The power went during a move: before its copy was verified, the next start
// undoes it; after, the start finishes it, unless the copy lost its verified
// marker (config.json could not name it, and its deletion was under way).
// Either way Zalo opens on the one whole copy, every file as it was, and the
// journal is gone.
TEST(Storage, AMoveCutShortIsFinishedOrUndoneBeforeZaloOpens) {
  struct Case {
    const char* when;
    MoveStep step;
    bool marked;  // the new copy carries its verified marker
  };
  const Case cases[] = {
      {"half copied", MoveStep::Copying, false},
      {"verified", MoveStep::Copied, true},
      {"verified, then undone halfway after config.json failed", MoveStep::Copied, false},
  };
  for (const Case& c : cases) {
    const bool finished = c.marked;
    SCOPED_TRACE(c.when);
    TempDir local;
    const fs::path from = local.path() / L"Brivan" / L"profiles", to = local.path() / L"Ổ khác" / L"Zalo";
    const std::vector<test::ProfileFile> files = test::lay_out_zalo_profile(from / L"a");
    write_file(from / L"a" / L"standin.txt", "window Zalo\n", false);
    fs::create_directories(to);
    fs::copy(from / L"a", to / L"a", fs::copy_options::recursive);
    if (!finished) fs::remove_all(to / L"a" / L"AppData" / L"Local");
    if (c.marked) write_file(to / verified_marker(), utf8(from), false);
    write_file(local.path() / L"Brivan" / L"profiles-move.json",
               journal_text({utf8(from), utf8(to), utf8(to), c.step, ""}), false);
    test::write_config(local.path(), test::standin_config({"a"}));

    Brivan brivan(local.path());
    ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
    ASSERT_TRUE(brivan.wait_for_log("Gắn cửa sổ")) << brivan.log();
    EXPECT_THAT(brivan.log(), HasSubstr(finished ? "Hoàn tất việc chuyển dữ liệu" : "Hoàn tác việc chuyển dữ liệu"));
    const fs::path in_use = finished ? to : from, other = finished ? from : to;
    EXPECT_EQ(test::saved_config(local.path()).value_or(Config{}).profiles_dir,
              finished ? std::optional(utf8(to)) : std::nullopt);
    EXPECT_THAT(test::read_text(in_use / L"a" / L"standin-record.txt"),
                HasSubstr("\nUSERPROFILE=" + utf8(in_use / L"a") + "\n"));
    for (const test::ProfileFile& f : files) {
      const fs::path path = in_use / f.path.lexically_relative(from);
      EXPECT_EQ(read_file(path), f.bytes) << path.string();
    }
    EXPECT_TRUE(test::wait_until([&] { return !fs::exists(other / L"a"); }));
    EXPECT_TRUE(test::wait_until([&] { return !fs::exists(local.path() / L"Brivan" / L"profiles-move.json"); }));
    EXPECT_TRUE(test::wait_until([&] { return !fs::exists(to / verified_marker()); }));
    EXPECT_EQ(brivan.close(), 0u);
  }
}

// The box or dialog of the process whose title or texts hold `text`, once shown.
HWND shown_box(DWORD pid, const std::string& text) {
  HWND box = nullptr;
  test::wait_until([&] {
    box = test::find_process_window(pid, L"#32770", true);
    if (!box) return false;
    wchar_t title[256] = {};
    GetWindowTextW(box, title, 256);
    return (from_wide(title) + "|" + test::window_texts(box)).find(text) != std::string::npos;
  });
  return box;
}

// "Chuyển dữ liệu sang ổ khác…" chosen from the settings menu, the target
// folder typed into the dialog: the question before the move, once shown.
HWND ask_to_move(DWORD pid, HWND main, const fs::path& target) {
  RECT client{};
  GetClientRect(main, &client);
  const LPARAM settings = MAKELPARAM(client.right - 40, 28);
  if (!test::choose_from_menu(
          pid, [&] { PostMessageW(main, WM_LBUTTONUP, 0, settings); },
          test::menu_keys(settings_menu_items({}), Command::MoveAccountFolders))) {
    return nullptr;
  }
  HWND dialog = shown_box(pid, "Chọn thư mục mới cho dữ liệu các tài khoản");
  HWND name = dialog ? FindWindowExW(dialog, nullptr, L"Edit", nullptr) : nullptr;
  if (!name) return nullptr;
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return shown_box(pid, "Tắt và chuyển?");
}

// One account, "a", its profile laid out and its stand-in told `script`, and
// an empty folder to move to: what the move tests start from. The files laid out.
std::vector<test::ProfileFile> ready_to_move(const fs::path& local, const Config& config, const std::string& script) {
  test::write_config(local, config);
  std::vector<test::ProfileFile> files = test::lay_out_zalo_profile(test::profile_of(local, "a"));
  test::write_standin_script(local, "a", script);
  fs::create_directories(local / L"Ổ mới");
  return files;
}

// Brivan's main window once its Zalo is embedded and its folder measured (the
// move knows then what it needs); null when it never is.
HWND embedded_and_measured(Brivan& brivan) {
  HWND main = brivan.wait_for_shown_main_window();
  if (!main || !brivan.wait_for_log("Nhúng xong") || !brivan.wait_for_log("Dữ liệu trên đĩa: a ")) return nullptr;
  return main;
}

// "Chuyển dữ liệu sang ổ khác…" as a user does it: the folder chosen in the
// dialog, the question answered, the running Zalo stopped, the folders copied
// and verified, config.json naming the new place, the old copy gone, and Zalo
// open again from there.
TEST(Storage, TheFoldersMoveToTheChosenFolderAndZaloOpensThere) {
  TempDir local;
  const std::vector<test::ProfileFile> files =
      ready_to_move(local.path(), test::standin_config({"a"}), "window Zalo\n");
  const fs::path target = local.path() / L"Ổ mới";
  Brivan brivan(local.path());
  HWND main = embedded_and_measured(brivan);
  ASSERT_NE(main, nullptr) << brivan.log();

  const DWORD pid = brivan.process().pid();
  HWND question = ask_to_move(pid, main, target);
  ASSERT_NE(question, nullptr) << brivan.log();
  EXPECT_THAT(test::window_texts(question), HasSubstr(utf8(target)));
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  HWND done = shown_box(pid, "Đã chuyển dữ liệu các tài khoản sang " + utf8(target));
  ASSERT_NE(done, nullptr) << brivan.log();
  PostMessageW(done, WM_COMMAND, IDOK, 0);

  EXPECT_EQ(test::saved_config(local.path()).value_or(Config{}).profiles_dir, utf8(target));
  for (const test::ProfileFile& f : files) {
    const fs::path path = target / f.path.lexically_relative(local.path() / L"Brivan" / L"profiles");
    EXPECT_EQ(read_file(path), f.bytes) << path.string();
  }
  EXPECT_TRUE(fs::exists(target / profiles_marker()));
  EXPECT_FALSE(fs::exists(test::profile_of(local.path(), "a")));
  EXPECT_FALSE(fs::exists(local.path() / L"Brivan" / L"profiles-move.json"));
  EXPECT_FALSE(fs::exists(target / verified_marker()));
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Đã mở Zalo pid=") == 2; })) << brivan.log();
  EXPECT_TRUE(test::wait_until([&] {
    return test::read_text(target / L"a" / L"standin-record.txt").find("\nUSERPROFILE=" + utf8(target / L"a") + "\n") !=
           std::string::npos;
  }));
  EXPECT_EQ(brivan.close(), 0u);
}

// Quitting while a move waits for Zalo to end asks first, and then nothing is
// copied and no Zalo opens again: the accounts stay whole where they were.
TEST(Storage, QuittingDuringAMoveAsksAndOpensNoZalo) {
  TempDir local;
  Config config = test::standin_config({"a"});
  config.close_to_tray = false;  // closing the window quits
  // A Zalo that does not end when told keeps the move waiting for five seconds.
  const std::vector<test::ProfileFile> files = ready_to_move(local.path(), config, "window Zalo\nignore-endsession\n");
  const fs::path target = local.path() / L"Ổ mới";
  Brivan brivan(local.path());
  HWND main = embedded_and_measured(brivan);
  ASSERT_NE(main, nullptr) << brivan.log();
  const DWORD pid = brivan.process().pid();
  HWND question = ask_to_move(pid, main, target);
  ASSERT_NE(question, nullptr) << brivan.log();
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(brivan.wait_for_log("Chuyển dữ liệu các tài khoản từ "));

  PostMessageW(main, WM_CLOSE, 0, 0);
  HWND asked = shown_box(pid, "Thoát bây giờ sẽ hủy việc chuyển");
  ASSERT_NE(asked, nullptr) << brivan.log();
  PostMessageW(asked, WM_COMMAND, IDYES, 0);
  EXPECT_EQ(brivan.process().wait_exit(std::chrono::seconds(15)), 0u) << brivan.log();
  EXPECT_EQ(test::count(brivan.log(), "Đã mở Zalo pid="), 1u) << brivan.log();
  EXPECT_FALSE(fs::exists(target / L"a"));
  EXPECT_FALSE(fs::exists(local.path() / L"Brivan" / L"profiles-move.json"));
  for (const test::ProfileFile& f : files) EXPECT_EQ(read_file(f.path), f.bytes) << f.path.string();
}

}  // namespace
}  // namespace brivan
