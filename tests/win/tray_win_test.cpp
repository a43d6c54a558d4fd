#include <gtest/gtest.h>

#include "base/wide_win.h"
#include "store/program_icon_win.h"
#include "tray/tray_win.h"

namespace brivan {
namespace {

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

TEST(TrayBuffers, TextsAreCutAtTheUnitBoundaryAndAlwaysTerminated) {
  wchar_t title[64];
  copy_to_buffer(std::string(100, 'x'), title, 64);
  EXPECT_EQ(std::wstring(title), std::wstring(63, L'x'));
  // An astral character is two units: the cut may split it, as the buffer demands.
  std::string astral;
  for (int i = 0; i < 40; ++i) astral += "😀";
  copy_to_buffer(astral, title, 64);
  EXPECT_EQ(wcslen(title), 63u);
  wchar_t small[8];
  copy_to_buffer("Có tin", small, 8);
  EXPECT_EQ(from_wide(small, 8), "Có tin");
  copy_to_buffer("", small, 8);
  EXPECT_EQ(small[0], L'\0');
}

}  // namespace
}  // namespace brivan
