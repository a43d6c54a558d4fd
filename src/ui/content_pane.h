#pragma once
// Right of the sidebar: the top bar (the selected account's name and the session
// commands) and the content pane, which hosts the Zalo window or says what is
// going on.
#include <string>
#include <vector>

#include "draw/draw_kit.h"
#include "state/app_core.h"

namespace brivan {

// The top bar from the sidebar's right edge S to the client's right edge R.
void paint_top_bar(Painter& p, AppCore& core, int sidebar_right, int client_right);

// The pane's notice, from the accounts' view, for a client area of Wc × Hc;
// registers its buttons.
void paint_pane(Painter& p, AppCore& core, int width, int height);

}  // namespace brivan
