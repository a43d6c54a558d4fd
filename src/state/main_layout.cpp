#include "state/main_layout.h"

#include <algorithm>

#include "draw/px.h"

namespace brivan {

WindowRect pane_rect(int client_width, int client_height, unsigned dpi, bool sidebar_collapsed) {
  const int x = px(sidebar_collapsed ? 72 : 248, dpi);
  const int y = px(56, dpi);
  return {x, y, std::max(0, client_width - x), std::max(0, client_height - y)};
}

std::optional<WindowRect> pane_rect(int client_width, int client_height, bool minimised, unsigned dpi,
                                    bool sidebar_collapsed) {
  if (minimised || client_width <= 0 || client_height <= 0) return std::nullopt;
  return pane_rect(client_width, client_height, dpi, sidebar_collapsed);
}

Size minimum_window_size(unsigned window_dpi) {
  const int d = static_cast<int>(std::max(window_dpi, 96u));
  return {d * 860 / 96, d * 600 / 96};
}

}  // namespace brivan
