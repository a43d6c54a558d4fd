// Every entry of the settings, account and tray menus, chosen by the keyboard as
// a user would (Home, Down, Enter), reaches its own effect: a swapped command id
// shows as the wrong effect. Entries are counted without separators.
#include <windows.h>

#include <gdiplus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "base/file_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "links.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Points the shell's handlers for web addresses, Windows' settings pages and
// folders at record_open.exe for the life of a test, so an entry's address can be
// read back without starting a browser that outlives the test; puts back what
// the prefix had.
class RecordedShell {
 public:
  explicit RecordedShell(const std::filesystem::path& record) {
    const std::wstring command =
        L"\"" + (test::bin_dir() / L"record_open.exe").wstring() + L"\" \"" + record.wstring() + L"\" \"%1\"";
    for (const wchar_t* kind : {L"http", L"https", L"ms-settings", L"Folder", L"Directory"}) {
      Kept kept{kind, false, std::nullopt};
      HKEY key = nullptr;
      kept.existed = RegOpenKeyExW(HKEY_CLASSES_ROOT, kind, 0, KEY_READ, &key) == ERROR_SUCCESS;
      if (key) RegCloseKey(key);
      kept.command = read_command(kept.kind);
      set_command(kept.kind, command);
      kept_.push_back(std::move(kept));
    }
  }
  ~RecordedShell() {
    for (const Kept& k : kept_) {
      if (!k.existed) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, k.kind.c_str());
        RegDeleteKeyW(HKEY_CLASSES_ROOT, k.kind.c_str());
      } else if (k.command) {
        set_command(k.kind, *k.command);
      }
    }
  }
  RecordedShell(const RecordedShell&) = delete;
  RecordedShell& operator=(const RecordedShell&) = delete;

 private:
  struct Kept {
    std::wstring kind;
    bool existed;
    std::optional<std::wstring> command;
  };
  static std::wstring key_of(const std::wstring& kind) { return kind + L"\\shell\\open\\command"; }
  static std::optional<std::wstring> read_command(const std::wstring& kind) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key_of(kind).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    return std::wstring(value);
  }
  static void set_command(const std::wstring& kind, const std::wstring& command) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key_of(kind).c_str(), nullptr, REG_SZ, command.c_str(),
                              static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  std::vector<Kept> kept_;
};

class MenusE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    Config config = test::standin_config({"a0", "a1", "a2"});
    for (Account& a : config.accounts) a.autostart = false;
    config.selected = "a0";
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
  }
  DWORD pid() { return brivan->process().pid(); }
  HWND visible(const wchar_t* window_class) { return test::find_process_window(pid(), window_class, true); }
  // Opens a menu by `open`, then picks the entry at `position`.
  void choose(const std::function<void()>& open, int position) {
    std::vector<WPARAM> keys{VK_HOME};
    keys.insert(keys.end(), position, VK_DOWN);
    keys.push_back(VK_RETURN);
    ASSERT_TRUE(test::choose_from_menu(pid(), open, keys));
    ASSERT_TRUE(test::wait_until([&] { return visible(L"#32768") == nullptr; }));
  }
  void settings(int position) {
    choose(
        [&] {
          RECT r{};
          GetClientRect(main, &r);
          PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(r.right - 40, 28));
          PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 40, 28));
        },
        position);
  }
  // The menu of the second account, a1.
  void account(int position) {
    choose([&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 56 + 26)); }, position);
  }
  void tray(int position) {
    choose([&] { PostMessageW(main, WM_APP + 10, MAKEWPARAM(200, 200), WM_RBUTTONUP); }, position);
  }
  // The title and texts of the box or dialog that opened, which is then answered.
  std::string answer(WPARAM button) {
    HWND box = nullptr;
    if (!test::wait_until([&] { return (box = visible(L"#32770")) != nullptr; })) return "(no box)";
    std::string text;
    EXPECT_TRUE(test::wait_until([&] {
      wchar_t title[256] = {};
      GetWindowTextW(box, title, 256);
      text = from_wide(title) + "|" + test::window_texts(box);
      return text.size() > 2;
    }));
    PostMessageW(box, WM_COMMAND, button, 0);
    EXPECT_TRUE(test::wait_until([&] { return !IsWindow(box) && IsWindowEnabled(main); }));
    return text;
  }
  Config config() { return test::saved_config(local.path()).value_or(Config{}); }
  bool logged(const std::string& text) { return brivan->wait_for_log(text); }
  std::vector<std::string> order() {
    std::vector<std::string> ids;
    for (const Account& a : config().accounts) ids.push_back(a.id);
    return ids;
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr;
};

TEST_F(MenusE2e, EachSettingsEntryReachesItsOwnEffect) {
  settings(0);  // "Thông báo khi có tin nhắn mới"
  EXPECT_TRUE(test::wait_until([&] { return !config().notify; }));
  settings(0);
  EXPECT_TRUE(test::wait_until([&] { return config().notify; }));
  settings(1);  // "Ẩn nội dung tin trong thông báo"
  EXPECT_TRUE(test::wait_until([&] { return config().hide_content; }));
  settings(2);  // "Giờ yên lặng (22:00–07:00)"
  EXPECT_TRUE(test::wait_until([&] { return config().quiet_hours && config().quiet_hours->enabled; }));
  settings(3);  // "Bấm X thì chạy ẩn dưới khay hệ thống"
  EXPECT_TRUE(test::wait_until([&] { return !config().close_to_tray; }));

  const auto run_value = [] {
    DWORD size = 0;
    return RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Brivan",
                        RRF_RT_REG_SZ, nullptr, nullptr, &size) == ERROR_SUCCESS;
  };
  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Brivan");
  settings(4);  // "Khởi động cùng Windows"
  EXPECT_TRUE(test::wait_until(run_value));
  settings(4);
  EXPECT_TRUE(test::wait_until([&] { return !run_value(); }));

  // Entries 5, 10 and 12 to 14 hand an address to the shell: see the test below.
  settings(6);  // "Phím tắt…"
  EXPECT_THAT(answer(IDOK), HasSubstr("Ctrl+K"));
  settings(8);  // "Hiển thị: cửa sổ Zalo gắn kèm"
  EXPECT_TRUE(test::wait_until([&] { return !config().embed; }));
  settings(7);  // "Hiển thị: nhúng Zalo vào trong ứng dụng"
  EXPECT_TRUE(test::wait_until([&] { return config().embed; }));
  settings(9);  // "Chọn vị trí Zalo.exe…"
  EXPECT_THAT(answer(IDCANCEL), HasSubstr("Chọn file Zalo.exe"));
  settings(11);  // "Chuyển dữ liệu sang ổ khác…": the folder is chosen first
  EXPECT_THAT(answer(IDCANCEL), HasSubstr("Chọn thư mục mới cho dữ liệu các tài khoản"));
  settings(15);  // "Giấy phép"
  EXPECT_THAT(answer(IDOK), HasSubstr("Giấy phép sử dụng Brivan"));
  settings(16);  // "Giới thiệu Brivan"
  EXPECT_THAT(answer(IDOK), HasSubstr("Quyền riêng tư"));
}

TEST_F(MenusE2e, EachAccountEntryReachesItsOwnEffect) {
  account(3);  // "Chuyển lên"
  EXPECT_TRUE(test::wait_until([&] { return order() == std::vector<std::string>{"a1", "a0", "a2"}; }));
  // a1 is now the first row; a0 the second.
  account(4);  // "Chuyển xuống" of a0
  EXPECT_TRUE(test::wait_until([&] { return order() == std::vector<std::string>{"a1", "a2", "a0"}; }));
  account(3);  // "Chuyển lên" of a2
  EXPECT_TRUE(test::wait_until([&] { return order() == std::vector<std::string>{"a2", "a1", "a0"}; }));
  // From here the second row is a1 again.
  account(7);  // "Tắt thông báo của tài khoản này"
  EXPECT_TRUE(test::wait_until([&] { return config().accounts[1].muted; }));
  account(9);  // "Tự mở khi khởi động Brivan"
  EXPECT_TRUE(test::wait_until([&] { return config().accounts[1].autostart; }));
  account(2);  // "Đổi tên và màu…"
  HWND dialog = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (dialog = visible(L"BrivanDialog")) != nullptr; }));
  PostMessageW(FindWindowExW(dialog, nullptr, L"Edit", nullptr), WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(test::wait_until([&] { return visible(L"BrivanDialog") == nullptr && IsWindowEnabled(main); }));
  account(5);  // "Đổi ảnh đại diện…"
  EXPECT_THAT(answer(IDCANCEL), HasSubstr("Chọn ảnh đại diện"));
  // Entry 10 opens the account's folder in the shell, entry 11 clears its
  // caches: see the tests below.
  account(15);  // "Xóa tài khoản…", answered No
  EXPECT_THAT(answer(IDNO), HasSubstr("Xóa tài khoản \"Tài khoản a1\""));
  account(0);  // "Mở Zalo"
  EXPECT_TRUE(logged("Đã mở Zalo pid="));
  // Once its window is hosted, nothing more moves the focus while the menu is open.
  EXPECT_TRUE(logged("Nhúng xong"));
  account(1);  // "Tắt", now that it runs
  EXPECT_TRUE(logged("Đã tắt phiên a1"));
  EXPECT_EQ(config().accounts.size(), 3u);
}

// "Dọn bộ nhớ đệm…" of a running account: the question says Zalo must stop;
// once it has, Chromium's caches go and nothing else does, the log and a
// balloon say how much was freed, and Zalo opens again.
TEST_F(MenusE2e, ClearingTheCachesStopsZaloClearsOnlyThemAndOpensItAgain) {
  const std::vector<test::ProfileFile> files = test::lay_out_zalo_profile(test::profile_of(local.path(), "a1"));
  account(0);  // "Mở Zalo"
  ASSERT_TRUE(logged("Nhúng xong"));
  account(11);  // "Dọn bộ nhớ đệm…"
  const std::string question = answer(IDYES);
  EXPECT_THAT(question, HasSubstr("Dọn bộ nhớ đệm của \"Tài khoản a1\"?"));
  EXPECT_THAT(question, HasSubstr("Tài khoản cần tắt Zalo trong lúc dọn. Tắt và dọn?"));
  EXPECT_TRUE(logged("Đã tắt phiên a1"));
  ASSERT_TRUE(logged("Dọn bộ nhớ đệm của a1: Đã dọn"));
  for (const test::ProfileFile& f : files) {
    EXPECT_EQ(std::filesystem::exists(f.path), !f.cache) << f.path.string();
    if (!f.cache) EXPECT_EQ(read_file(f.path), f.bytes) << f.path.string();
  }
  // Zalo opens again after the clearing, not before it.
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan->log(), "Đã mở Zalo pid=") == 2; }));
  const std::string log = brivan->log();
  EXPECT_LT(log.find("Dọn bộ nhớ đệm của a1: Đã dọn"), log.rfind("Đã mở Zalo pid="));
}

TEST_F(MenusE2e, EachTrayEntryReachesItsOwnEffect) {
  PostMessageW(main, WM_CLOSE, 0, 0);  // to the tray
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }));
  tray(0);  // "Mở Brivan"
  EXPECT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }));
  tray(1);  // "Thông báo khi có tin nhắn mới"
  EXPECT_TRUE(test::wait_until([&] { return !config().notify; }));
  tray(2);  // "Thoát Brivan"
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid()); }));
}

// The entries that open a page or a folder say so in the log and hand the
// shell their own address: Windows' notification settings after the hint, the
// data folder, the update, home and donation pages, and an account's folder.
TEST_F(MenusE2e, EntriesThatOpenAPageOrAFolderHandTheShellTheirOwnAddress) {
  const std::filesystem::path record = local.path() / L"opened.txt";
  RecordedShell shell(record);
  // The last line record_open wrote, once there is a line more than `before`.
  std::size_t before = 0;
  const auto next_opened = [&] {
    std::string text;
    if (!test::wait_until([&] { return test::count(text = test::read_text(record), "\n") > before; })) return text;
    ++before;
    text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  };
  const auto same_folder = [](const std::string& opened, const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::equivalent(to_wide(opened), folder, error);
  };

  settings(5);  // "Tắt thông báo trùng của Zalo gốc…": a hint, then the settings page
  EXPECT_THAT(answer(IDOK), HasSubstr("Zalo"));
  EXPECT_EQ(next_opened(), "ms-settings:notifications");
  EXPECT_TRUE(logged("Mở ms-settings:notifications"));

  settings(10);  // "Mở thư mục dữ liệu"
  const std::string data_folder = next_opened();
  EXPECT_TRUE(same_folder(data_folder, local.path() / L"Brivan")) << data_folder;
  EXPECT_TRUE(logged("Mở thư mục " + data_folder));

  const std::pair<int, const char*> pages[] = {
      {12, BRIVAN_UPDATE_URL},  // "Kiểm tra phiên bản mới…"
      {13, BRIVAN_HOME_URL},    // "Trang chủ …"
      {14, BRIVAN_DONATE_URL},  // "Mời Brivan ly cà phê…"
  };
  for (const auto& [position, address] : pages) {
    SCOPED_TRACE(position);
    const std::string line = std::string("  Mở ") + address + "\r\n";
    const std::size_t seen = test::count(brivan->log(), line);
    settings(position);
    EXPECT_EQ(next_opened(), address);
    EXPECT_TRUE(test::wait_until([&] { return test::count(brivan->log(), line) == seen + 1; })) << brivan->log();
  }

  const std::filesystem::path account_folder = local.path() / L"Brivan" / L"profiles" / L"a1";
  std::filesystem::create_directories(account_folder);
  account(10);  // "Mở thư mục dữ liệu của tài khoản" of a1
  const std::string opened = next_opened();
  EXPECT_TRUE(same_folder(opened, account_folder)) << opened;
  EXPECT_TRUE(logged("Mở thư mục " + opened));
}

// A picture of nearly the largest size taken: while it is decoded, turned and
// scaled, a click on a row is handled; the picture then appears in the sidebar.
TEST_F(MenusE2e, APictureIsImportedWhileBrivanGoesOnAnswering) {
  const std::filesystem::path picture = local.path() / L"large.png";
  {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
      Gdiplus::Bitmap bitmap(8000, 6000, PixelFormat24bppRGB);
      Gdiplus::Graphics g(&bitmap);
      Gdiplus::SolidBrush green(Gdiplus::Color(255, 0, 200, 0));
      g.FillRectangle(&green, 0, 0, 8000, 6000);
      const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
      ASSERT_EQ(bitmap.Save(picture.c_str(), &png, nullptr), Gdiplus::Ok);
    }
    Gdiplus::GdiplusShutdown(token);
  }
  const std::filesystem::path stored = local.path() / L"Brivan" / L"profiles" / L"a1" / L"avatar.png";

  account(5);  // "Đổi ảnh đại diện…"
  HWND dialog = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (dialog = visible(L"#32770")) != nullptr; }));
  ASSERT_TRUE(test::wait_until([&] {
    SetDlgItemTextW(dialog, 1148, picture.c_str());  // the file name box
    return GetDlgItemTextW(dialog, 1148, std::array<wchar_t, 8>{}.data(), 8) > 0;
  }));
  const auto chosen = std::chrono::steady_clock::now();
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindow(dialog) && IsWindowEnabled(main); }));
  // The third row, clicked while the picture is being made.
  const LPARAM third_row = MAKELPARAM(120, 90 + 2 * 56 + 26);
  PostMessageW(main, WM_MOUSEMOVE, 0, third_row);
  PostMessageW(main, WM_LBUTTONUP, 0, third_row);
  ASSERT_TRUE(
      test::wait_until([&] { return test::screen_pixel(main, 15, 90 + 2 * 56 + 28) == RGB(0xEE, 0xF0, 0xFF); }, 5s));
  const auto clicked = std::chrono::steady_clock::now();
  EXPECT_FALSE(std::filesystem::exists(stored)) << "the click waited for the import";
  ASSERT_TRUE(test::wait_until([&] { return std::filesystem::exists(stored); }, 60s)) << brivan->log();
  std::printf(
      "a 48-megapixel picture: the click handled after %lld ms, the picture stored after %lld ms\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(clicked - chosen).count()),
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - chosen).count()));
  // The second row's avatar shows the picture's green, and shows it again
  // after the next start, which reads the pictures off the UI thread.
  const auto green_avatar = [&] {
    return test::wait_until([&] {
      const COLORREF c = test::screen_pixel(main, 40, 90 + 56 + 28);
      return GetGValue(c) > 150 && GetRValue(c) < 80;
    });
  };
  EXPECT_TRUE(green_avatar()) << std::hex << test::screen_pixel(main, 40, 90 + 56 + 28);
  EXPECT_EQ(brivan->close(), 0u);
  brivan.emplace(local.path());
  main = brivan->wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(green_avatar()) << std::hex << test::screen_pixel(main, 40, 90 + 56 + 28);
}

}  // namespace
}  // namespace brivan
