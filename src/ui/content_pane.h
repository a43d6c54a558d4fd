#pragma once
// Right of the sidebar: the top bar (the selected account's name and the session
// commands) and the content pane, which hosts the Zalo window or says what is
// going on.
#include <string>
#include <vector>

#include "draw/draw_kit.h"
#include "state/app_core.h"

namespace brivan {

// The top bar and the pane's notice, as they were laid out.
void paint_top_bar(Painter& p, const AppCore& core);
void paint_pane(Painter& p, const AppCore& core);

}  // namespace brivan
