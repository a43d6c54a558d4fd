#pragma once
// A state in the UI thread's cell for tests that hand messages to Brivan's main
// window procedure themselves: its main window and pane are plain windows, and
// nobody looks at any account (the window is in the tray). Gone with the object.
#include <memory>
#include <string>
#include <vector>

#include "state/app_state_win.h"

namespace brivan::test {

class TestState {
 public:
  TestState(std::vector<Account> accounts, std::string selected) {
    auto made = std::make_unique<AppState>();
    made->main_window = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                        nullptr, nullptr);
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

}  // namespace brivan::test
