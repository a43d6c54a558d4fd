#include <gtest/gtest.h>

#include "base/wide_win.h"
#include "draw/theme.h"
#include "harness/harness_win.h"
#include "program/data_dir_win.h"
#include "program/program_icon_win.h"
#include "tray/taskbar_badge_win.h"
#include "tray/tray_win.h"

#include <gdiplus.h>

#include <algorithm>
#include <vector>

namespace brivan {
namespace {

using namespace std::chrono_literals;

int icon_side(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// Each balloon and each return of the tray icon asks for the icon again: the
// same handle comes back, so nothing piles up over weeks in the tray, and each
// size is the icon group's own image rather than a larger one scaled down.
TEST(ProgramIcon, OneHandlePerSizeAtThatSize) {
  const HICON small = program_icon(16), large = program_icon(32);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(program_icon(16), small);
    ASSERT_EQ(program_icon(32), large);
  }
  EXPECT_EQ(icon_side(small), 16);
  EXPECT_EQ(icon_side(large), 32);
  EXPECT_EQ(icon_side(program_icon(24)), 24);
}

TEST(TrayBuffers, TextsAreCutBetweenCharactersAndAlwaysTerminated) {
  wchar_t title[64];
  copy_to_buffer(std::string(100, 'x'), title, 64);
  EXPECT_EQ(std::wstring(title), std::wstring(63, L'x'));
  // An astral character is two units: the cut leaves out the one that does not
  // fit whole, never half of it.
  std::string astral;
  for (int i = 0; i < 40; ++i) astral += "😀";
  copy_to_buffer(astral, title, 64);
  EXPECT_EQ(wcslen(title), 62u);
  EXPECT_EQ(from_wide(title, 62), astral.substr(0, 31 * 4));
  copy_to_buffer("x" + astral, title, 64);  // 31 whole after the x
  EXPECT_EQ(wcslen(title), 63u);
  wchar_t small[8];
  copy_to_buffer("Có tin", small, 8);
  EXPECT_EQ(from_wide(small, 8), "Có tin");
  copy_to_buffer("", small, 8);
  EXPECT_EQ(small[0], L'\0');
}

// The icon's pixels, top row first, as 0xAARRGGBB.
std::vector<std::uint32_t> icon_pixels(HICON icon, int side) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, info.hbmColor, 0, side, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pixels;
}

// GDI draws text with no alpha: the badge must still come out as an opaque red
// pill with a white number on a transparent surround, not as a square or with
// the number punched through.
TEST(TaskbarBadge, TheIconIsARedPillWithAWhiteNumberOnNothing) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  constexpr int kSide = 32;
  for (const char* text : {"7", "99+"}) {
    SCOPED_TRACE(text);
    const unique_hicon icon = make_badge_icon(text, kSide);
    ASSERT_TRUE(icon);
    const auto pixels = icon_pixels(icon.get(), kSide);
    ASSERT_EQ(pixels.size(), std::size_t{kSide * kSide});
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * kSide + x]; };
    for (const auto& [x, y] : {std::pair{0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {kSide - 1, kSide - 1}}) {
      EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
    }
    // Left of the number, inside the pill: the badge colour, opaque.
    EXPECT_EQ(at(4, kSide / 2), 0xFF000000u | theme::kRed);
    int white = 0, see_through_inside = 0;
    for (int y = 8; y < kSide - 8; ++y) {
      for (int x = 8; x < kSide - 8; ++x) {
        white += (at(x, y) & 0xFFFFFF) > 0xE0E0E0 && (at(x, y) >> 24) == 0xFF;
        see_through_inside += (at(x, y) >> 24) < 0xF0;
      }
    }
    EXPECT_GT(white, 4);
    EXPECT_EQ(see_through_inside, 0);
  }
  Gdiplus::GdiplusShutdown(token);
}

// A notification area that refuses the icon a number of times, as Explorer does
// before it is ready at sign-in, and records what it was asked.
class RefusingShell : public TrayShell {
 public:
  explicit RefusingShell(int refusals) : refusals_(refusals) {}
  bool notify(DWORD message, NOTIFYICONDATAW& data) override {
    asked.push_back(message);
    if (message == NIM_ADD) {
      if (refusals_ > 0) {
        --refusals_;
        return false;
      }
      has_icon = true;
    }
    if (message == NIM_MODIFY && (data.uFlags & NIF_INFO)) balloons.push_back(from_wide(data.szInfo));
    return has_icon;
  }
  std::vector<DWORD> asked;
  std::vector<std::string> balloons;
  bool has_icon = false;

 private:
  int refusals_;
};

// Refused three times at start, the icon comes on the tick's fourth try, 6 s
// later, with one log line; a balloon raised meanwhile is shown then. Back from
// sleep with the icon still there, nothing is added twice.
TEST(TrayIcon, ARefusedIconIsTriedAgainAndTheBalloonWaitsForIt) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const auto failures_logged = [] {
    return test::count(test::read_text(data_dir() / L"log.txt"), "Chưa thêm được biểu tượng vào khay hệ thống");
  };
  const std::size_t logged_before = failures_logged();
  RefusingShell shell(3);
  TrayArrival arrival;
  const TrayTime t0{};
  add_tray_icon(arrival, window, t0, shell);
  show_balloon(arrival, window, "Cửa hàng", "Tin nhắn mới", shell);
  for (auto t = t0; t <= t0 + 10s; t += 400ms) {
    if (tray_add_due(arrival, t)) add_tray_icon(arrival, window, t, shell);
  }
  EXPECT_TRUE(arrival.shown);
  EXPECT_EQ(std::count(shell.asked.begin(), shell.asked.end(), static_cast<DWORD>(NIM_ADD)), 4);
  EXPECT_EQ(std::count(shell.asked.begin(), shell.asked.end(), static_cast<DWORD>(NIM_SETVERSION)), 1);
  EXPECT_EQ(shell.balloons, std::vector<std::string>{"Tin nhắn mới"});
  EXPECT_EQ(failures_logged() - logged_before, 1u);

  shell.asked.clear();
  add_tray_icon(arrival, window, t0 + 600s, shell);  // a resume
  EXPECT_EQ(shell.asked, std::vector<DWORD>{NIM_MODIFY});
  DestroyWindow(window);
}

}  // namespace
}  // namespace brivan
