// The account dialog driven from a second thread while the test thread runs its
// modal loop: swatch clicks, Enter, Escape, the close button, "Hủy", an empty
// name, and a quit message arriving while it is open.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "base/wide_win.h"
#include "dialog/account_dialog_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

class AccountDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DialogOwner";
    RegisterClassExW(&wc);
    owner = CreateWindowExW(0, L"DialogOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 900, 700, nullptr,
                            nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(owner); }

  // Opens the dialog here while `drive` acts on it from another thread.
  std::optional<AccountDialogResult> run(const std::string& name, std::uint64_t colour,
                                         const std::function<void(HWND dialog, HWND edit)>& drive) {
    std::thread driver([&] {
      // The window exists before its field and buttons do; it is shown once they are made.
      HWND dialog = nullptr;
      if (!test::wait_until([&] {
            dialog = own_dialog();
            return dialog && IsWindowVisible(dialog);
          })) {
        ADD_FAILURE() << "the dialog was not shown";
        return;
      }
      owner_enabled_while_open = IsWindowEnabled(owner) != FALSE;
      drive(dialog, FindWindowExW(dialog, nullptr, L"Edit", nullptr));
      // Every drive ends the dialog; one left open fails here instead of hanging the run.
      if (!test::wait_until([&] { return !IsWindow(dialog); })) {
        ADD_FAILURE() << "the dialog stayed open";
        PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    });
    auto result = account_dialog(owner, "Đổi tên và màu", name, colour, "Lưu");
    driver.join();
    return result;
  }
  // This process's dialog, never one of a Brivan.exe that runs meanwhile.
  static HWND own_dialog() { return test::find_process_window(GetCurrentProcessId(), kDialogClass); }
  static void key(HWND target, WPARAM vk) { PostMessageW(target, WM_KEYDOWN, vk, 0); }
  static void set_text(HWND edit, const wchar_t* text) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }

  HWND owner = nullptr;
  bool owner_enabled_while_open = true;
};

TEST_F(AccountDialog, EnterReturnsTheTrimmedNameWithTheStoredColourModuloEight) {
  const auto result = run("Kho", 11, [](HWND, HWND edit) {
    set_text(edit, L"  Bán hàng 1  ");
    key(edit, VK_RETURN);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->name, "Bán hàng 1");
  EXPECT_EQ(result->colour, 3u);
  EXPECT_FALSE(owner_enabled_while_open);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(own_dialog(), nullptr);
}

TEST_F(AccountDialog, AClickThreePixelsLeftOfASwatchChoosesIt) {
  // Swatch 5 starts at x = 28 + 5 × 40 = 228 at 96 DPI, y from 154.
  const auto result = run("Kho", 0, [](HWND dialog, HWND) {
    PostMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(225, 160));
    PostMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(200, 120));  // nowhere near a swatch: no change
    key(dialog, VK_RETURN);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->colour, 5u);
}

TEST_F(AccountDialog, EscapeTheCloseButtonAndCancelReturnNothing) {
  const std::function<void(HWND, HWND)> cancels[] = {
      [](HWND, HWND edit) { key(edit, VK_ESCAPE); },
      [](HWND dialog, HWND) { SendMessageW(dialog, WM_CLOSE, 0, 0); },
      [](HWND dialog, HWND) { SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); },
  };
  for (const auto& cancel : cancels) {
    EXPECT_EQ(run("Kho", 2,
                  [&](HWND dialog, HWND edit) {
                    set_text(edit, L"Đổi rồi");
                    cancel(dialog, edit);
                  }),
              std::nullopt);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
}

// Everything after the blank Enter is posted, so it is handled after it: the
// name typed then reaches the dialog only if the blank Enter left it open.
TEST_F(AccountDialog, ABlankNameKeepsTheDialogOpen) {
  const auto result = run("Kho", 0, [&](HWND, HWND edit) {
    set_text(edit, L" \u3000 ");
    key(edit, VK_RETURN);
    PostMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"An")) PostMessageW(edit, WM_CHAR, c, 0);
    key(edit, VK_RETURN);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->name, "An");
}

TEST_F(AccountDialog, AQuitMessageClosesItAndIsPassedOn) {
  const DWORD ui_thread = GetCurrentThreadId();
  const auto result = run("Kho", 0, [&](HWND, HWND) { PostThreadMessageW(ui_thread, WM_QUIT, 7, 0); });
  EXPECT_EQ(result, std::nullopt);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
}  // namespace brivan
