#pragma once
// The number on the main window's taskbar button: what waits in all accounts,
// drawn like the sidebar's badges.
#include <shobjidl.h>
#include <windows.h>

#include <string>

#include "base/com_ptr_win.h"
#include "base/unique_handle_win.h"

namespace brivan {

// The badge as a square icon of `side` pixels with a transparent surround.
unique_hicon make_badge_icon(const std::string& text, int side);

class TaskbarBadge {
 public:
  // Shows the number ("1" … "99+") on the window's button; "" takes it away.
  void show(HWND window, const std::string& text);
  // Explorer forgets the number when it restarts or first creates the button.
  void reapply(HWND window) { show(window, std::string(text_)); }

 private:
  // The taskbar interface, made on first use; false where there is none.
  bool ready();

  com_ptr<ITaskbarList3> list_;
  bool unavailable_ = false;
  bool refusal_logged_ = false;
  std::string text_;
};

}  // namespace brivan
