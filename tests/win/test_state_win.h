#pragma once
// A state in the UI thread's cell for tests that hand messages to Brivan's main
// window procedure themselves: its main window and pane are plain windows, and
// nobody looks at any account (the window is in the tray). Gone with the object.
#include <memory>
#include <string>
#include <vector>

#include "main/main_window_win.h"
#include "state/app_state_win.h"

namespace brivan::test {

class TestState {
 public:
  TestState(std::vector<Account> accounts, std::string selected) {
    auto made = std::make_unique<AppState>();
    made->main_window =
        CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    made->pane_window =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 10, 10, made->main_window, nullptr, nullptr, nullptr);
    made->config.accounts = std::move(accounts);
    made->config.selected = std::move(selected);
    made->hidden_in_tray = true;
    main = made->main_window;
    app_state_cell().put(std::move(made));
  }
  ~TestState() {
    app_state_cell().put(nullptr);
    DestroyWindow(main);
  }
  TestState(const TestState&) = delete;
  TestState& operator=(const TestState&) = delete;

  HWND main = nullptr;
};

// Brivan's main window procedure on a TestState's plain window while it lives, so
// that messages handed to the window reach Brivan's handlers. The plain one is
// put back before the window goes: the end of Brivan's main window posts the
// quit that ends the program.
class MainWindowProc {
 public:
  explicit MainWindowProc(HWND window)
      : window_(window),
        plain_(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_window_proc))) {}
  ~MainWindowProc() { SetWindowLongPtrW(window_, GWLP_WNDPROC, plain_); }
  MainWindowProc(const MainWindowProc&) = delete;
  MainWindowProc& operator=(const MainWindowProc&) = delete;

 private:
  HWND window_;
  LONG_PTR plain_;
};

}  // namespace brivan::test
