#pragma once
// What a screen reader asks of an accessible object, for the tests: the object a
// window hands out, its children, and their names, roles and states.
#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <string>
#include <vector>

#include "base/com_ptr_win.h"

namespace brivan::test {

// A child number as the interface takes it.
VARIANT child_id(long id);

// The window's object for OBJID_CLIENT, as a reader in any process gets it
// (WM_GETOBJECT, then ObjectFromLresult); null when the window answers nothing.
com_ptr<IAccessible> client_object(HWND window);

// A child as the reader's helper lists it: its number, or an object of its own.
struct AccessibleChild {
  long id = 0;
  com_ptr<IAccessible> object;
};
std::vector<AccessibleChild> accessible_children(IAccessible* parent);

// "(none)", -1 and -1 when the object does not answer.
std::string accessible_name(IAccessible* object, long id);
long accessible_role(IAccessible* object, long id);
long accessible_state(IAccessible* object, long id);

}  // namespace brivan::test
