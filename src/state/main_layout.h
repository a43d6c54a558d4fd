#pragma once
// Where the content pane sits in the main window, and how small the window may get.
#include <optional>

#include "base/geometry.h"

namespace brivan {

// Right of the sidebar (248 units, 72 collapsed) and below the top bar (56 units),
// filling the rest of the client area, never negative.
WindowRect pane_rect(int client_width, int client_height, unsigned dpi, bool sidebar_collapsed);

// The pane's rectangle for the layout of a client area, or nothing while the
// window is minimised or has no client area: the pane and the Zalo windows then
// keep their last size, so the watcher goes on reading the selected one.
std::optional<WindowRect> pane_rect(int client_width, int client_height, bool minimised, unsigned dpi,
                                    bool sidebar_collapsed);

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

// 860 × 600 at 96 DPI, scaled with integer division.
Size minimum_window_size(unsigned window_dpi);

}  // namespace brivan
