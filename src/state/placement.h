#pragma once
// Where a layout puts each account's Zalo window, and how much it may wait for it.
#include <chrono>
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
// the final size when it ends. A window that has not answered its last probe
// is placed without waiting in the attached mode and passed by in the embedded
// mode, where a child window cannot be moved without waiting for its thread; it
// is placed when it answers. With `only`, for that window alone.
std::vector<WindowPlacement> plan_placements(AppCore& core, WindowId only = 0);

// A placement that would wait for the window's thread is made when the window
// next answers a probe, right after it has shown that its thread is taking
// messages; Brivan does not wait meanwhile. True when the window is to be probed
// now (none is on its way).
bool place_on_answer(AppCore& core, WindowId window, MonotonicTime now);

// How long a probe of a window's thread may go unanswered before the window
// counts as not responding. A Chromium program is often busy for hundreds of
// milliseconds; that is not a hang.
inline constexpr std::chrono::seconds kUnansweredLimit{5};

// Whether the session's window counts as not responding now: Windows counts it
// hung, or its last probe has gone unanswered for kUnansweredLimit.
bool unanswered_too_long(const Session& session, bool hung_by_windows, MonotonicTime now);

// The window answered its probe. True when a placement passed the window by
// and is due now.
bool note_probe_answered(AppCore& core, WindowId window);

// Records whether a session's window answers messages. The log line of a change
// ("{id}: Zalo không phản hồi", "{id}: Zalo phản hồi lại"), or nothing.
std::optional<std::string> note_responding(const std::string& id, Session& session, bool responding);

}  // namespace brivan
