// Renders Brivan's main screens under Wine into PNG files for review: each scene
// is a config.json (and stand-in scripts) in a fresh data folder; the main window
// is captured from the screen once the scene has settled.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <functional>
#include <thread>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace {

using namespace brivan;
using namespace brivan::test;
namespace fs = std::filesystem;

bool save_png(HWND window, const fs::path& file) {
  const RECT r = window_rect(window);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  bool saved = false;
  {
    Gdiplus::Bitmap image(bitmap, nullptr);
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    saved = image.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

struct Scene {
  const char* name;
  std::function<void(const fs::path& local, Config& config)> prepare;
  int settle_ms;
  // Something a user or the shell does once the scene has settled.
  std::function<void(Brivan& brivan, HWND main)> act = nullptr;
};

// The shell tells Brivan that the second account's Zalo flashed its taskbar button;
// with no watcher event after 3 s that account gets its unread mark.
void flash_second_account(Brivan& brivan, HWND main) {
  const std::vector<DWORD> pids = launched_pids(brivan.log());
  if (pids.size() < 2) return;
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  for (HWND w = FindWindowExW(pane, nullptr, nullptr, nullptr); w; w = FindWindowExW(pane, w, nullptr, nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == pids[1]) PostMessageW(main, RegisterWindowMessageW(L"SHELLHOOK"), HSHELL_FLASH, reinterpret_cast<LPARAM>(w));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
}

Account account(const char* id, const char* name, std::uint64_t color, bool autostart = false, bool muted = false) {
  Account a{id, name, color, autostart, muted};
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::current_path();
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
      {"01-no-zalo", [](const fs::path&, Config&) {}, 800},
      {"02-welcome", [&](const fs::path&, Config& c) { c.zalo_path = standin; }, 800},
      {"03-accounts-expanded", several, 5200},
      {"04-accounts-collapsed", [&](const fs::path& l, Config& c) { several(l, c); c.sidebar_collapsed = true; }, 5200},
      {"05-stopped-account", [&](const fs::path& l, Config& c) { several(l, c); c.selected = "tat"; }, 1500},
      {"06-open-failed", [&](const fs::path& l, Config& c) { several(l, c); c.selected = "loi"; }, 5200},
      {"08-new-message-mark", [&](const fs::path&, Config& c) {
         c.zalo_path = standin;
         c.accounts = {account("chay", "Cửa hàng Hoa Mai", 0, true), account("moi", "Kho Đà Nẵng", 3, true),
                       account("tat", "Cá nhân", 4)};
         c.selected = "chay";
       }, 3500, flash_second_account},
      {"07-no-window-yet", [&](const fs::path& l, Config& c) {
         c.zalo_path = standin;
         c.accounts = {account("mo", "Bán hàng 1", 2, true)};
         write_standin_script(l, "mo", "hiddenwindow Zalo\n");
       }, 23000},
  };
  for (const Scene& scene : scenes) {
    TempDir local;
    Config config;
    scene.prepare(local.path(), config);
    write_config(local.path(), config);
    Brivan brivan(local.path());
    HWND main = brivan.wait_for_main_window();
    if (!main) {
      std::printf("%s: no window\n", scene.name);
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(scene.settle_ms));
    if (scene.act) scene.act(brivan, main);
    const fs::path file = out / (std::string(scene.name) + ".png");
    std::printf("%s %s\n", save_png(main, file) ? "wrote" : "could not write", file.string().c_str());
    brivan.close();
  }
  return 0;
}
