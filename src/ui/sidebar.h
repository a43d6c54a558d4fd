#pragma once
// The account list on the left of the main window, expanded (248 units, names,
// status lines, buttons with labels, footer) or collapsed (72 units, avatars only).
#include <string>

#include "draw/draw_kit.h"
#include "state/app_core.h"

namespace brivan {

struct AccountStatus {
  std::string label;
  Colour dot;
  Colour text;
};

AccountStatus account_status(const AppCore& core, const Account& account);

// Paints the sidebar for a client area of height H, registers its hit regions,
// stores the list rectangle and clamps the scroll offset.
void paint_sidebar(Painter& p, AppCore& core, int height);

int sidebar_width(const AppCore& core, unsigned dpi);

}  // namespace brivan
