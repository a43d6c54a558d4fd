// High contrast switched on or off, or the system's colours changed, while Brivan
// runs: the state takes the new colours and the window is repainted at once.
#include <gtest/gtest.h>

#include "draw/canvas_win.h"
#include "test_state_win.h"

namespace brivan {
namespace {

class HighContrastWin : public ::testing::Test {
 protected:
  HighContrastWin() {
    ShowWindow(one.main, SW_SHOWNOACTIVATE);
    borrow_state()->fonts = std::make_unique<FontSet>(96);
  }
  ~HighContrastWin() override {
    set_window_colour(before);
    SetEnvironmentVariableW(L"BRIVAN_HIGH_CONTRAST", nullptr);
    ShowWindow(one.main, SW_HIDE);
  }
  // Wine tells this process's windows of the change before SetSysColors returns.
  static void set_window_colour(COLORREF colour) {
    const int index = COLOR_WINDOW;
    SetSysColors(1, &index, &colour);
  }
  // Hands the message to the main window, and says whether it asked for a repaint.
  bool repainted_on(UINT message, WPARAM wparam = 0) {
    ValidateRect(one.main, nullptr);
    main_window_proc(one.main, message, wparam, 0);
    RECT due{};
    return GetUpdateRect(one.main, &due, FALSE) != FALSE;
  }
  std::optional<SystemColours> colours() { return borrow_state()->high_contrast; }

  const COLORREF before = GetSysColor(COLOR_WINDOW);
  test::TestState one{{{"a", "An"}}, "a"};
  test::MainWindowProc brivans{one.main};
};

TEST_F(HighContrastWin, SwitchedOnAColourChangedAndSwitchedOffEachRepaintAtOnce) {
  set_window_colour(RGB(0x10, 0x20, 0x60));
  EXPECT_FALSE(colours());
  // Wine has no high-contrast switch; the variable stands for it.
  SetEnvironmentVariableW(L"BRIVAN_HIGH_CONTRAST", L"1");
  EXPECT_TRUE(repainted_on(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST));
  ASSERT_TRUE(colours());
  EXPECT_EQ(colours()->window, 0x102060u);

  set_window_colour(RGB(0x00, 0x40, 0x40));
  EXPECT_TRUE(repainted_on(WM_SYSCOLORCHANGE));  // as Windows tells every window
  EXPECT_EQ(colours()->window, 0x004040u);

  SetEnvironmentVariableW(L"BRIVAN_HIGH_CONTRAST", nullptr);
  EXPECT_TRUE(repainted_on(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST));
  EXPECT_FALSE(colours());
}

}  // namespace
}  // namespace brivan
