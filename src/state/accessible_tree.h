#pragma once
// What a screen reader or a magnifier is told of the main window: the accounts
// as a list, and every button and text Brivan paints, read from the same view
// and layout the paints draw; and which changes of the view it is told of.
#include <string>
#include <vector>

#include "base/geometry.h"
#include "draw/hit.h"
#include "state/app_core.h"

namespace brivan {

enum class AccessibleRole { List, ListItem, Button, Text, EditableText };

struct AccessibleNode {
  long id = 0;
  AccessibleRole role = AccessibleRole::Text;
  std::string name;
  // A row's status line and its unread number.
  std::string value;
  Rect rect;  // client coordinates of the main window
  bool selected = false, focused = false;
  // A row scrolled out of the list: its rectangle is where it would be.
  bool offscreen = false;
  // What its default action does, as a click: an account row selects its
  // account, a button runs its command for the account it was laid out for.
  HitTarget action;
};

struct AccessibleTree {
  AccessibleNode list;                 // the sidebar, named "Tài khoản"
  std::vector<AccessibleNode> rows;    // every account, in the list's order
  std::vector<AccessibleNode> others;  // the rest of the window, in reading order
  // The thing with this number; null when there is none (an account deleted).
  const AccessibleNode* find(long id) const;
};

// The tree of the window as last laid out, numbered by `core.accessible_ids`.
// `keyboard_here`: the main window has the keyboard, so the selected row, or the
// button Tab moved to, has the focus.
AccessibleTree accessible_tree(AppCore& core, bool keyboard_here);

// A row's status line with its unread number: "Đang chạy · 3 tin mới", or
// "… · có tin mới" for Brivan's own mark.
std::string accessible_row_value(const AccountView& view);

// What a reader is told when the view changes: the selection moved to another
// account, or an account's name, or its status or unread number, changed.
struct AccessibleChange {
  enum class Kind { Selection, Name, Value };
  Kind kind;
  long id;  // the account's row
  bool operator==(const AccessibleChange&) const = default;
};
std::vector<AccessibleChange> accessible_changes(const AppView& before, const AppView& after, AccessibleIds& ids);

}  // namespace brivan
