#pragma once
// Wine has no UI Automation: while a WindowAutomation lives, UI Automation's
// class in the test prefix is the tests' own (bin\window_automation.dll), which
// shows the stand-in's child windows as Windows shows Win32 controls. Only the
// tests that need a watcher that reads hold one; the others see Wine as it is.
namespace brivan::test {

class WindowAutomation {
 public:
  WindowAutomation();
  ~WindowAutomation();
  WindowAutomation(const WindowAutomation&) = delete;
  WindowAutomation& operator=(const WindowAutomation&) = delete;
};

}  // namespace brivan::test
