// Renders Brivan's main screens under Wine into PNG files for review: each scene
// is a config.json (and stand-in scripts) in a fresh data folder; the main window
// is captured from the screen once what the scene shows is in place: its
// accounts opened and their windows hosted, the popup it opens shown, and the
// picture no longer changing.
#include <windows.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wall_time_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "state/quiet.h"

namespace {

using namespace brivan;
using namespace brivan::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The main window, grown to take in the open popup menus (a submenu too) and the
// quick switcher that reach past it.
RECT scene_rect(Brivan& brivan, HWND main) {
  RECT rect = window_rect(main);
  for (const TopWindow& w : top_level_windows()) {
    if (w.pid == brivan.process().pid() && IsWindowVisible(w.window) &&
        (w.window_class == L"#32768" || w.window_class == L"BrivanSwitcher")) {
      const RECT m = window_rect(w.window);
      UnionRect(&rect, &rect, &m);
    }
  }
  return rect;
}

// The screen's pixels in the rectangle, top row first, in 32-bit BGR.
std::vector<std::uint32_t> screen_pixels(const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool save_png(const RECT& r, const fs::path& file) {
  std::vector<std::uint32_t> pixels = screen_pixels(r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  Gdiplus::Bitmap image(w, h, w * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()));
  const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  return image.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
}

struct Scene {
  const char* name;
  std::function<void(const fs::path& local, Config& config)> prepare;
  // Time the scene needs before it shows what it is for (the notice of a Zalo
  // without a window after 20 s, the meter's readings), counted from the start.
  int at_least_ms;
  // Something a user or the shell does once the accounts are in place; it waits
  // for what it opens.
  std::function<void(Brivan& brivan, HWND main)> act = nullptr;
  // Whether the picture is taken once it stops changing; a scene of something
  // under way is taken as soon as its act is done.
  bool settle = true;
  // Whether Brivan runs in high contrast, with Windows' "High Contrast Black".
  bool high_contrast = false;
};

// Windows' "High Contrast Black" scheme.
const std::vector<int> kSchemeParts = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                                       COLOR_BTNFACE, COLOR_BTNTEXT,    COLOR_HOTLIGHT,  COLOR_GRAYTEXT};
const std::vector<COLORREF> kHighContrastBlack = {RGB(0, 0, 0),       RGB(255, 255, 255),   RGB(0x1A, 0xEB, 0xFF),
                                                  RGB(0, 0, 0),       RGB(0, 0, 0),         RGB(255, 255, 255),
                                                  RGB(0xFF, 0xFF, 0), RGB(0x3F, 0xF2, 0x3F)};

// Every account that opens by itself has opened or failed to, and each Zalo's
// window is hosted or kept hidden by its own script.
bool accounts_in_place(Brivan& brivan, const Config& config) {
  const std::string log = brivan.log();
  const auto opening =
      std::count_if(config.accounts.begin(), config.accounts.end(), [](const Account& a) { return a.autostart; });
  const std::vector<DWORD> pids = launched_pids(log);
  if (static_cast<std::ptrdiff_t>(pids.size() + count(log, "Lỗi mở ")) < opening) return false;
  return std::all_of(pids.begin(), pids.end(), [&](DWORD pid) {
    if (log.find("Gắn cửa sổ pid=" + std::to_string(pid) + " ") != std::string::npos) return true;
    HWND w = zalo_window(pid);
    return w && !IsWindowVisible(w);
  });
}

// The number of shown windows of the class that the process owns (a menu and its
// submenu are two).
int shown_windows(DWORD pid, const wchar_t* window_class) {
  int shown = 0;
  for (const TopWindow& w : top_level_windows()) {
    if (w.pid == pid && w.window_class == window_class && IsWindowVisible(w.window)) ++shown;
  }
  return shown;
}

void wait_for_shown(Brivan& brivan, const wchar_t* window_class, int how_many = 1) {
  wait_until([&] { return shown_windows(brivan.process().pid(), window_class) >= how_many; }, 5s);
}

// The shell tells Brivan that the second account's Zalo flashed its taskbar button;
// with no watcher event after 3 s that account gets its unread mark.
void flash_second_account(Brivan& brivan, HWND main) {
  const std::vector<DWORD> pids = launched_pids(brivan.log());
  HWND zalo = pids.size() < 2 ? nullptr : zalo_window(pids[1]);
  if (!zalo) return;
  post_flash(main, zalo);
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
}

// A click, left or right, at a point of the main window's client area.
void click(HWND main, int x, int y, bool right = false) {
  PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageW(main, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

int client_height(HWND main) {
  RECT r;
  GetClientRect(main, &r);
  return r.bottom;
}

void open_add_dialog(Brivan& brivan, HWND main) {
  click(main, 124, client_height(main) - 98 + 20);
  wait_for_shown(brivan, L"BrivanDialog");
}

void open_account_menu(Brivan& brivan, HWND main) {
  click(main, 120, 90 + 26, true);
  wait_for_shown(brivan, L"#32768");
}

// The account menu, then three steps down to "Đổi tên và màu…" (the first
// account runs, so "Tắt" is not greyed) and Enter.
void open_rename_dialog(Brivan& brivan, HWND main) {
  open_account_menu(brivan, main);
  HWND menu = find_process_window(brivan.process().pid(), L"#32768");
  for (int i = 0; i < 3; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  wait_for_shown(brivan, L"BrivanDialog");
}

// The first account's menu with its "Tạm tắt báo" submenu open: End, whatever
// the pointer selected, then four steps up and Enter.
void open_snooze_menu(Brivan& brivan, HWND main) {
  open_account_menu(brivan, main);
  HWND menu = find_process_window(brivan.process().pid(), L"#32768");
  PostMessageW(menu, WM_KEYDOWN, VK_END, 0);
  for (int i = 0; i < 4; ++i) PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  wait_for_shown(brivan, L"#32768", 2);
}

// Brivan in front, as the user's keys need it.
void bring_forward(HWND main) {
  for (int i = 0; i < 50 && GetForegroundWindow() != main; ++i) {
    SetForegroundWindow(main);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the shortcuts are held on the next tick
}

// Ctrl+K and "ba": the quick switcher with the names that match.
void open_quick_switcher_scene(Brivan& brivan, HWND main) {
  bring_forward(main);
  press_keys({VK_CONTROL, 'K'});
  wait_for_shown(brivan, L"BrivanSwitcher");
  for (WORD k : {'B', 'A'}) press_keys({k});
}

// Two steps down the sidebar by keyboard: the focus ring on the selected row.
void walk_sidebar(Brivan&, HWND main) {
  bring_forward(main);
  for (int i = 0; i < 2; ++i) press_keys({VK_DOWN});
}

// The sixth row held and dragged up past the second: it stands where a release
// would leave it, outlined, while the button is still down.
void drag_row(Brivan&, HWND main) {
  const int from = 90 + 5 * 56 + 26;
  PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, from));
  for (int y = from - 10; y >= 90 + 56 + 20; y -= 10) PostMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, y));
}

void open_settings_menu(Brivan& brivan, HWND main) {
  RECT r;
  GetClientRect(main, &r);
  click(main, r.right - 40, 28);
  wait_for_shown(brivan, L"#32768");
}

// A folder outside every scene's data folder, for the move to copy into.
fs::path move_target() { return fs::temp_directory_path() / L"brivan-screens-move"; }

// The box of the process with the title, once shown.
HWND shown_box(Brivan& brivan, const wchar_t* title) {
  HWND box = nullptr;
  wait_until(
      [&] {
        for (const TopWindow& w : top_level_windows()) {
          wchar_t text[256] = {};
          if (w.pid == brivan.process().pid() && w.window_class == L"#32770" && IsWindowVisible(w.window) &&
              GetWindowTextW(w.window, text, 256) && std::wstring(text).find(title) != std::wstring::npos) {
            box = w.window;
          }
        }
        return box != nullptr;
      },
      10s);
  return box;
}

// "Chuyển dữ liệu sang ổ khác…" to a new folder, caught while it copies.
void start_move(Brivan& brivan, HWND main) {
  remove_folder_tree(move_target());
  fs::create_directories(move_target());
  wait_until([&] { return brivan.log().find("Dữ liệu trên đĩa:") != std::string::npos; }, 20s);
  open_settings_menu(brivan, main);
  HWND menu = find_process_window(brivan.process().pid(), L"#32768");
  PostMessageW(menu, WM_KEYDOWN, VK_HOME, 0);
  for (int i = 0; i < 11; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  HWND dialog = shown_box(brivan, L"Chọn thư mục mới");
  SendMessageW(FindWindowExW(dialog, nullptr, L"Edit", nullptr), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(move_target().c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  wait_until([&] { return !IsWindow(dialog); }, 5s);
  PostMessageW(shown_box(brivan, L"Brivan"), WM_COMMAND, IDYES, 0);
  wait_for_shown(brivan, L"BrivanProgress");
  std::this_thread::sleep_for(1500ms);  // into the copy, the bar on its way
}

// Menus and dialogs left open by a scene are closed before Brivan quits.
void dismiss_popups(Brivan& brivan) {
  for (const wchar_t* cls : {L"#32768", L"BrivanDialog", L"BrivanSwitcher"}) {
    if (HWND w = find_process_window(brivan.process().pid(), cls)) PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// A picture of the kind a shop would choose: a warm gradient with a light disc.
void write_avatar(const fs::path& local, const char* id) {
  const fs::path folder = local / L"Brivan" / L"profiles" / to_wide(id);
  fs::create_directories(folder);
  Gdiplus::Bitmap image(96, 96, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&image);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush warm(Gdiplus::Point(0, 0), Gdiplus::Point(96, 96), Gdiplus::Color(255, 251, 146, 60),
                                      Gdiplus::Color(255, 219, 39, 119));
    g.FillRectangle(&warm, 0, 0, 96, 96);
    Gdiplus::SolidBrush light(Gdiplus::Color(220, 255, 255, 255));
    g.FillEllipse(&light, 28, 20, 40, 40);
    g.FillEllipse(&light, 14, 62, 68, 50);
  }
  const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  image.Save((folder / L"avatar.png").c_str(), &png, nullptr);
}

Account account(const char* id, const char* name, std::uint64_t color, bool autostart = false, bool muted = false) {
  Account a{id, name, color, autostart, muted};
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  // An optional second argument renders only the scenes whose names contain it.
  const std::string only = argc > 2 ? argv[2] : "";
  fs::create_directories(out);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  const std::string standin = from_wide(standin_exe().wstring());

  const auto several = [&](const fs::path& local, Config& c) {
    c.zalo_path = standin;
    c.accounts = {account("chay", "Cửa hàng Hoa Mai", 0, true),
                  account("tatbao", "Nguyễn Thị Ánh Tuyết", 1, true, true),
                  account("mo", "Bán hàng 1", 2, true),
                  account("loi", "Kho Đà Nẵng", 3, true),
                  account("tat", "Cá nhân", 4),
                  account("cho1", "Shop Mẹ và Bé", 5, true),
                  account("cho2", "Tiệm bánh Ngọt", 6, true)};
    c.selected = "mo";
    write_standin_script(local, "mo", "hiddenwindow Zalo\n");
    // Zalo's own unread number in its title becomes the badge.
    write_standin_script(local, "chay", "window (12) Zalo\n");
    write_standin_script(local, "tatbao", "window (120) Zalo\n");
    // A file where the profile folders go makes this account's open fail.
    fs::create_directories(local / L"Brivan" / L"profiles" / L"loi");
    std::FILE* f = _wfopen((local / L"Brivan" / L"profiles" / L"loi" / L"AppData").c_str(), L"w");
    if (f) std::fclose(f);
  };
  const Scene scenes[] = {
      {"01-no-zalo", [](const fs::path&, Config&) {}, 0},
      {"02-welcome", [&](const fs::path&, Config& c) { c.zalo_path = standin; }, 0},
      {"03-accounts-expanded", several, 0},
      {"04-accounts-collapsed",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         c.sidebar_collapsed = true;
       },
       0},
      {"05-stopped-account",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         c.selected = "tat";
       },
       0},
      {"06-open-failed",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         c.selected = "loi";
       },
       0},
      {"08-new-message-mark",
       [&](const fs::path&, Config& c) {
         c.zalo_path = standin;
         c.accounts = {account("chay", "Cửa hàng Hoa Mai", 0, true), account("moi", "Kho Đà Nẵng", 3, true),
                       account("tat", "Cá nhân", 4)};
         c.selected = "chay";
       },
       0, flash_second_account},
      {"07-no-window-yet",
       [&](const fs::path& l, Config& c) {
         c.zalo_path = standin;
         c.accounts = {account("mo", "Bán hàng 1", 2, true)};
         write_standin_script(l, "mo", "hiddenwindow Zalo\n");
       },
       23000},
      {"09-add-account-dialog", several, 0, open_add_dialog},
      {"10-rename-dialog", several, 0, open_rename_dialog},
      {"11-account-menu", several, 0, open_account_menu},
      {"12-settings-menu", several, 0, open_settings_menu},
      {"14-snoozed-status",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         // One account snoozed for the rest of the afternoon, one until tomorrow's morning.
         const WallTime now = wall_now();
         c.accounts[0].snooze_until = now.utc_ms + 90 * 60'000;
         c.accounts[5].snooze_until = snooze_end(SnoozeLength::UntilMorning, now);
       },
       0},
      {"15-snooze-menu",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         c.accounts[0].snooze_until = wall_now().utc_ms + 90 * 60'000;
         // Under Wine the screen capture misses a submenu while embedded Zalo
         // windows run, so this scene keeps every account stopped.
         for (Account& a : c.accounts) a.autostart = false;
       },
       0, open_snooze_menu},
      {"16-quick-switcher", several, 0, open_quick_switcher_scene},
      {"17-focus-ring",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         // Stopped accounts keep the focus in the sidebar.
         for (Account& a : c.accounts) a.autostart = false;
         c.selected = "chay";
       },
       0, walk_sidebar},
      {"18-drag-row", several, 0, drag_row},
      {"19-meter",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         // The top bar shows what the selected account's Zalo holds, the footer the total.
         c.selected = "chay";
         write_standin_script(l, "chay", "hold 412\nwindow (12) Zalo\n");
         write_standin_script(l, "tatbao", "hold 800\nwindow (120) Zalo\n");
       },
       8000},
      {"20-move-progress",
       [&](const fs::path& l, Config& c) {
         c.zalo_path = standin;
         c.accounts = {account("chay", "Cửa hàng Hoa Mai", 0, true), account("kho", "Kho Đà Nẵng", 3)};
         c.selected = "chay";
         // A gigabyte of Zalo's files, for a copy that lasts long enough to watch.
         const fs::path folder = l / L"Brivan" / L"profiles" / L"chay" / L"AppData" / L"Roaming" / L"ZaloPC";
         fs::create_directories(folder);
         unique_hfile big(
             CreateFileW((folder / L"media.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
         LARGE_INTEGER size{};
         size.QuadPart = 1ll << 30;
         SetFilePointerEx(big.get(), size, nullptr, FILE_BEGIN);
         SetEndOfFile(big.get());
       },
       0, start_move, false},
      {"21-low-space",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         for (Account& a : c.accounts) a.autostart = false;
         // The accounts' folders on a drive with 1.5 GB free, which
         // scripts/screenshots.sh mounts when it may.
         const auto small = environment_variable(L"BRIVAN_SMALL_DRIVE");
         if (!small) return;
         const fs::path profiles = fs::path(*small) / L"profiles";
         fs::create_directories(profiles);
         c.profiles_dir = from_wide(profiles.wstring());
       },
       3000},
      {"22-high-contrast",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         write_avatar(l, "chay");
       },
       0, nullptr, true, true},
      {"13-avatar-pictures",
       [&](const fs::path& l, Config& c) {
         several(l, c);
         write_avatar(l, "chay");
         write_avatar(l, "tat");
       },
       0},
  };
  for (const Scene& scene : scenes) {
    if (std::string(scene.name).find(only) == std::string::npos) continue;
    TempDir local;
    Config config;
    scene.prepare(local.path(), config);
    write_config(local.path(), config);
    std::optional<test::SystemColoursSet> scheme;
    if (scene.high_contrast) scheme.emplace(kSchemeParts, kHighContrastBlack);
    Brivan brivan(local.path(), L"", scene.high_contrast ? EnvChanges{{L"BRIVAN_HIGH_CONTRAST", L"1"}} : EnvChanges{});
    const auto started = std::chrono::steady_clock::now();
    HWND main = brivan.wait_for_shown_main_window();
    if (!main) {
      std::printf("%s: no window\n", scene.name);
      continue;
    }
    if (!wait_until([&] { return accounts_in_place(brivan, config); })) {
      std::printf("%s: the accounts were not in place after 20 s\n", scene.name);
    }
    std::this_thread::sleep_until(started + std::chrono::milliseconds(scene.at_least_ms));
    if (scene.act) scene.act(brivan, main);
    // Painted: two looks 300 ms apart see the same picture (a caret that blinks
    // never settles; the picture is taken after 5 s all the same).
    std::vector<std::uint32_t> last;
    if (scene.settle)
      wait_until(
          [&] {
            std::vector<std::uint32_t> now = screen_pixels(scene_rect(brivan, main));
            const bool same = now == last;
            last = std::move(now);
            if (!same) std::this_thread::sleep_for(300ms);
            return same;
          },
          5s);
    const fs::path file = out / (std::string(scene.name) + ".png");
    std::printf("%s %s\n", save_png(scene_rect(brivan, main), file) ? "wrote" : "could not write",
                file.string().c_str());
    dismiss_popups(brivan);
    brivan.close();
    if (std::string(scene.name) == "21-low-space" && !environment_variable(L"BRIVAN_SMALL_DRIVE")) {
      std::printf(
          "21-low-space: without a small drive (scripts/screenshots.sh mounts one when run as root) the "
          "footer shows no warning\n");
    }
  }
  remove_folder_tree(move_target());
  return 0;
}
