#pragma once
// Brivan's painted windows as screen readers and magnifiers see them: an
// IAccessible object handed out for WM_GETOBJECT, whose children are a list (its
// rows the accounts) and the window's other things. It reads the window's tree
// afresh at every question, so it never speaks of a window or an account that
// is gone.
#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <memory>
#include <optional>

#include "base/com_ptr_win.h"
#include "state/accessible_tree.h"

namespace brivan {

// What an object tells and does: its window's tree as it is now (nothing while
// it cannot be read), the default action of one of its things, and selecting a
// row without leaving the window.
class AccessibleSource {
 public:
  virtual ~AccessibleSource() = default;
  virtual std::optional<AccessibleTree> tree() = 0;
  virtual void act(const AccessibleNode& node) = 0;
  virtual void select(const AccessibleNode& row) = 0;
};

// An object over the source for the window, and WM_GETOBJECT answered with one
// for OBJID_CLIENT (Windows' own answer for everything else).
com_ptr<IAccessible> make_accessible(HWND window, std::shared_ptr<AccessibleSource> source);
LRESULT answer_get_object(HWND window, WPARAM wparam, LPARAM lparam, std::shared_ptr<AccessibleSource> source);

// Tells readers that the row with this number is now selected and, with the
// keyboard in the window, has the focus.
void announce_selection(HWND window, long id);

}  // namespace brivan
