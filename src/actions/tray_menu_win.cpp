/*
 * Copies the window and the notification setting while the state is borrowed, then releases it
 * before popup_menu starts its modal loop.
 */
#include "actions/tray_menu_win.h"

#include "actions/popup_win.h"
#include "actions/tray_menu.h"
#include "state/app_state_win.h"

namespace brivan {

Command tray_menu(int x, int y) {
  HWND main = nullptr;
  bool notify = true;
  {
    auto state = borrow_state();
    if (!state) return Command::None;
    main = state->main_window;
    notify = state->config.notify;
  }
  return popup_menu(main, tray_menu_items(notify), x, y);
}

}  // namespace brivan
