#include "state/key_focus.h"

#include <algorithm>

#include "state/window_layout.h"

namespace brivan {

std::vector<KeyFocus> focus_stops(const AppCore& core) {
  std::vector<KeyFocus> stops{{}};
  // The top bar is laid out from the right.
  for (auto b = core.top_bar.buttons.rbegin(); b != core.top_bar.buttons.rend(); ++b) {
    stops.push_back({KeyFocus::Place::TopBar, b->command});
  }
  for (const PaneButtonLayout& b : core.pane.buttons) stops.push_back({KeyFocus::Place::Pane, b.command});
  return stops;
}

KeyFocus current_focus(const AppCore& core) {
  const std::vector<KeyFocus> stops = focus_stops(core);
  return std::find(stops.begin(), stops.end(), core.key_focus) != stops.end() ? core.key_focus : KeyFocus{};
}

void move_key_focus(AppCore& core, bool back) {
  const std::vector<KeyFocus> stops = focus_stops(core);
  const auto at = std::find(stops.begin(), stops.end(), current_focus(core)) - stops.begin();
  const auto n = static_cast<std::ptrdiff_t>(stops.size());
  core.key_focus = stops[static_cast<std::size_t>((at + (back ? n - 1 : 1)) % n)];
}

std::optional<HitTarget> focused_button(const AppCore& core) {
  const KeyFocus focus = current_focus(core);
  if (focus.place == KeyFocus::Place::Sidebar) return std::nullopt;
  return button_for(core, focus.command);
}

}  // namespace brivan
