// Menus and message boxes run modal loops; a timer on this thread plays the user.
#include <gtest/gtest.h>

#include "actions/popup_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

// Opens a real menu and a real message box over a plain owner window and checks what each returns
// once a timer has ended it. Both calls block, so the timer is set first and its callback runs
// from the modal loop itself. The callbacks capture nothing, as a plain function pointer requires,
// so the owner and caption pass through these globals.
HWND g_owner = nullptr;
std::string g_caption;

class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    g_owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(g_owner); }
};

TEST_F(Popup, DismissedMenuChoosesNothing) {
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    // A timer without a window keeps firing until killed, and only by the id Windows gave it.
    KillTimer(nullptr, id);
    EndMenu();
  });
  const std::vector<MenuItem> items = {
      {"Mở", Command::Open, false, true}, {"", Command::None}, {"Tắt báo", Command::ToggleMuted, true, false}};
  EXPECT_EQ(popup_menu(g_owner, items, 50, 50), Command::None);
}

TEST_F(Popup, MessageBoxHasTheProgramsCaptionAndReturnsTheButton) {
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = GetLastActivePopup(g_owner);
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    g_caption = from_wide(caption, 64);
    PostMessageW(box, WM_COMMAND, IDYES, 0);
  });
  EXPECT_EQ(message_box(g_owner, "Thoát Brivan?", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(g_caption, "Brivan");
}

}  // namespace
}  // namespace brivan
