#include "state/placement.h"

namespace brivan {

std::vector<WindowPlacement> plan_placements(const AppCore& core) {
  const auto selected = selected_account_id(core);
  std::vector<WindowPlacement> plan;
  for (const auto& [id, session] : core.sessions) {
    if (!session.window) continue;
    const bool shown = id == selected;
    if (!shown && core.live_resize) continue;
    if (session.not_responding && core.config.embed) continue;
    plan.push_back({session.window, shown ? Placement::Show : Placement::Park, session.not_responding});
  }
  return plan;
}

std::optional<std::string> note_responding(const std::string& id, Session& session, bool responding) {
  if (responding != session.not_responding) return std::nullopt;
  session.not_responding = !responding;
  return id + (responding ? ": Zalo phản hồi lại" : ": Zalo không phản hồi");
}

}  // namespace brivan
