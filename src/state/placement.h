#pragma once
// Where a layout puts each account's Zalo window, and how much it may wait for it.
#include <optional>
#include <string>
#include <vector>

#include "state/app_core.h"

namespace brivan {

enum class Placement { Show, Park };

struct WindowPlacement {
  WindowId window = 0;
  Placement placement = Placement::Show;
  // The window does not respond: it is placed without waiting for its thread.
  bool asynchronous = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The selected account's window is shown in the pane and the others are parked.
// During a live resize only the selected one follows each step; the others get
// the final size when it ends. A window that does not respond is placed without
// waiting in the attached mode and left where it is in the embedded mode, where a
// child window cannot be moved without waiting for its thread.
std::vector<WindowPlacement> plan_placements(const AppCore& core);

// Records whether a session's window answers messages. The log line of a change
// ("{id}: Zalo không phản hồi", "{id}: Zalo phản hồi lại"), or nothing.
std::optional<std::string> note_responding(const std::string& id, Session& session, bool responding);

}  // namespace brivan
