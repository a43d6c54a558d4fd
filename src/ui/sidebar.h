#pragma once
// The account list on the left of the main window, expanded (248 units, names,
// status lines, buttons with labels, footer) or collapsed (72 units, avatars only).
#include <string>

#include "draw/draw_kit.h"
#include "state/app_core.h"

namespace brivan {

// Paints the sidebar as it was laid out, from the accounts' view.
void paint_sidebar(Painter& p, const AppCore& core);

// The colour of an account's status line: its own, except on a selected row in
// high contrast, which is the selection's colour with all its texts in the
// selection's text colour.
Colour status_colour(const Painter& p, const AccountView& view, bool selected);

// The account's unread badge (Zalo's number) or, without one, its new-message
// dot, right-aligned at `right` and centred in the row; returns the right edge
// left for the texts.
int paint_unread_marker(Painter& p, const AccountView& view, int right, int top, int height);

}  // namespace brivan
