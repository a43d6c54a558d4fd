#pragma once
// Tab and Shift+Tab in the main window: from the sidebar to the top bar's buttons,
// left to right, then to the pane's, and round again; Space and Enter press the
// button that has the keyboard.
#include <optional>
#include <vector>

#include "draw/hit.h"
#include "state/app_core.h"

namespace brivan {

// The places Tab stops at, in order, as the window was last laid out.
std::vector<KeyFocus> focus_stops(const AppCore& core);

// Where the keyboard is: the stop it was on, or the sidebar when that button is
// no longer shown (its account stopped, the pane's notice gone).
KeyFocus current_focus(const AppCore& core);

// Moves the keyboard to the next stop, or the previous one.
void move_key_focus(AppCore& core, bool back);

// The button Space or Enter presses, for the account it was laid out for; none
// while the sidebar has the keyboard.
std::optional<HitTarget> focused_button(const AppCore& core);

}  // namespace brivan
