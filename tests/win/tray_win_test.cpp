#include <gtest/gtest.h>

#include "base/wide_win.h"
#include "tray/tray_win.h"

namespace brivan {
namespace {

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
