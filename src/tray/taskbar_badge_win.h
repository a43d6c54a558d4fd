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

// Where the taskbar's interface comes from: the shell's object, or a test's.
using TaskbarMaker = com_ptr<ITaskbarList3> (*)();
com_ptr<ITaskbarList3> shell_taskbar();

class TaskbarBadge {
 public:
  explicit TaskbarBadge(TaskbarMaker make = shell_taskbar) : make_(make) {}

  // Shows the number ("1" … "99+") on the window's button; "" takes it away.
  void show(HWND window, const std::string& text);
  // Explorer forgets the number when it restarts or first creates the button;
  // a taskbar that was missing may be there now, so it is asked for again.
  void reapply(HWND window);

 private:
  // The taskbar interface, made on first use; false where there is none.
  bool ready();

  TaskbarMaker make_;
  com_ptr<ITaskbarList3> list_;
  bool unavailable_ = false;
  // Each cause of failure is logged once for the whole run.
  bool missing_logged_ = false;
  bool refusal_logged_ = false;
  std::string text_;
};

}  // namespace brivan
