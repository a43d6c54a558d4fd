#pragma once
// What the mouse does over the sidebar: hover, the tooltip of the collapsed form,
// and the wheel.
#include <optional>
#include <string>

#include "state/app_core.h"

namespace brivan {

struct Tooltip {
  std::string text;
  int x, y;  // client coordinates of the main window
};

struct HoverChange {
  bool changed = false;            // hover moved to another target: repaint
  std::optional<Tooltip> tooltip;  // show this; nothing means hide (only when changed)
};

// Updates `hover` for the point and says what to do with the tooltip.
HoverChange on_mouse_move(AppCore& core, int x, int y, unsigned dpi);

// One row per wheel message over the account list; true when it acted.
bool on_wheel(AppCore& core, int delta, int x, int y);

}  // namespace brivan
