#include "ui/main_accessible_win.h"

#include "state/app_state_win.h"
#include "ui/command_win.h"

namespace brivan {
namespace {

class MainWindowSource final : public AccessibleSource {
 public:
  explicit MainWindowSource(HWND window) : window_(window) {}

  // The tree as the window was last laid out; nothing while the state is busy
  // or belongs to another window.
  std::optional<AccessibleTree> tree() override {
    auto state = borrow_state();
    if (!state || state->main_window != window_) return std::nullopt;
    return accessible_tree(*state, GetFocus() == window_);
  }

  // As a click on it would: the command runs when the state is free.
  void act(const AccessibleNode& node) override { run_command(node.action.button, node.action.account); }
  // As the sidebar's arrows do: the keyboard stays in Brivan.
  void select(const AccessibleNode& row) override { run_command(Command::SelectInSidebar, row.action.account); }

 private:
  HWND window_;
};

}  // namespace

std::shared_ptr<AccessibleSource> main_window_source(HWND window) {
  return std::make_shared<MainWindowSource>(window);
}

LRESULT on_get_object(HWND window, WPARAM wparam, LPARAM lparam) {
  return answer_get_object(window, wparam, lparam, main_window_source(window));
}

}  // namespace brivan
