#pragma once
// The decisions of start-up that need no window: where the main window goes,
// what the Zalo.exe log line says, which accounts open on their own, and which
// account is selected.
#include <deque>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "store/config.h"

namespace brivan {

// 1280 × 820 at 96 DPI, scaled with the system DPI, kept 40 px narrower and 80 px
// lower than the screen, centred.
WindowRect initial_window_rect(unsigned system_dpi, int screen_width, int screen_height);

// "None", or Some("path") with backslashes and quotes escaped.
std::string debug_optional_path(const std::optional<std::string>& path);

// The selected account first when it opens on its own, then every other such
// account in list order, each id once. Reads `selected` as it is in the file.
std::deque<std::string> build_autostart_queue(const Config& config);

}  // namespace brivan
