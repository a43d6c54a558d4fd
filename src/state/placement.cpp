#include "state/placement.h"

namespace brivan {

std::vector<WindowPlacement> plan_placements(AppCore& core, WindowId only) {
  const auto selected = selected_account_id(core);
  std::vector<WindowPlacement> plan;
  for (auto& [id, session] : core.sessions) {
    if (!session.window || (only && session.window != only)) continue;
    const bool shown = id == selected;
    if (shown) session.seen_out_of_view = false;
    if (!shown && core.live_resize) continue;
    const bool waiting = !answering(session);
    // A window still hosted in the other mode is placed once it is hosted again;
    // an embedded one shares Brivan's input, so even an asynchronous move of it
    // would wait for its thread.
    session.placement_skipped = session.rehost_pending || (waiting && core.config.embed);
    if (session.placement_skipped) continue;
    plan.push_back({session.window, shown ? Placement::Show : Placement::Park, waiting});
  }
  return plan;
}

bool place_on_answer(AppCore& core, WindowId window, MonotonicTime now) {
  for (auto& [id, s] : core.sessions) {
    if (s.window != window) continue;
    s.placement_skipped = true;
    if (s.probe_sent) return false;
    s.probe_sent = now;
    return true;
  }
  return false;
}

bool unanswered_too_long(const Session& s, bool hung_by_windows, MonotonicTime now) {
  return hung_by_windows || (s.probe_sent && now - *s.probe_sent >= kUnansweredLimit);
}

bool note_probe_answered(AppCore& core, WindowId window) {
  bool place = false;
  for (auto& [id, s] : core.sessions) {
    if (s.window == window && s.probe_sent) {
      s.probe_sent.reset();
      place = place || (s.placement_skipped && !s.not_responding);
    }
    if (s.candidate == window) s.candidate_answered = true;
  }
  return place;
}

std::optional<std::string> note_responding(const std::string& id, Session& session, bool responding) {
  if (responding != session.not_responding) return std::nullopt;
  session.not_responding = !responding;
  return id + (responding ? ": Zalo phản hồi lại" : ": Zalo không phản hồi");
}

}  // namespace brivan
