#pragma once
// The runtime record of one launched Zalo.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zalo/meter.h"
#include "zalo/window_search.h"
#include "zalo/zalo_stamp.h"

namespace brivan {

enum class SessionStatus { Starting = 0, Running = 1 };

// What of ours is applied to the session's window.
enum class HostMode { Attached = 0, Embedded = 1, Unhosted = 2 };

// Owner of the session's job object; closing it ends whatever is left of the
// Zalo process tree. The platform supplies the closing function.
using JobHandle = std::unique_ptr<void, void (*)(void*)>;
// Owner of the window of ours that holds an embedded Zalo window; destroying it
// is the platform's part too.
using HostHandle = std::unique_ptr<void, void (*)(void*)>;

struct Session {
  MonotonicTime started;
  JobHandle job;
  std::uint32_t pid = 0;
  WindowId window = 0;  // 0 while no window is adopted
  // In the embedded mode, the window's parent: a plain window of ours in the pane,
  // so that Brivan can hide a Zalo that does not respond without asking it.
  HostHandle host{nullptr, [](void*) {}};
  std::intptr_t saved_style = 0;
  std::intptr_t saved_ex_style = 0;
  // Ticks in a row in which this selected session's window was hidden while the
  // main window was visible.
  std::uint32_t hidden_ticks = 0;
  // Attached and out of view, a tick has seen the window hidden since Brivan
  // last showed it: Brivan's hide has been carried out, so a window shown after
  // it is Zalo's own doing. (A busy Zalo carries a hide out late.)
  bool seen_out_of_view = false;
  // Zalo's own unread number, from its window title.
  std::uint32_t unread_count = 0;
  SessionStatus status = SessionStatus::Starting;
  bool had_window = false;
  // Zalo's window stopped answering messages: nothing may wait for it (every
  // synchronous call on it would freeze Brivan with it) until it answers again.
  bool not_responding = false;
  // While the last asynchronous probe of the window's thread is unanswered:
  // when it was asked. Nothing waits for the answer, and nothing calls into that
  // thread meanwhile, even before it counts as not responding.
  std::optional<MonotonicTime> probe_sent{};
  // A window found for the session but not adopted yet: adopting calls into its
  // thread, so the window is asked first, and adopted once it has answered.
  WindowId candidate = 0;
  bool candidate_answered = false;
  // A placement passed the window by while it did not answer; it is placed when
  // it does.
  bool placement_skipped = false;
  // "Gắn lại cửa sổ" asked for a window, hidden ones with a title included.
  bool reattaching = false;
  // The display mode changed while the window did not answer: it is hosted in
  // the mode the setting says once it does.
  bool rehost_pending = false;
  HostMode host_mode = HostMode::Unhosted;
  // The folder of the Zalo.exe that was started: the job's processes whose
  // program lies there are Zalo's; the others (a browser or Word a chat opened)
  // are the user's. Empty when unknown: every process then counts as Zalo's.
  std::string zalo_folder{};
  // What each process of the job seen so far is: Zalo's (true) or not.
  std::map<std::uint32_t, bool> zalo_process{};
  // Whether closing the job ends what it holds: only while it holds nothing
  // but Zalo, as far as its processes have been looked at.
  bool kill_on_close = true;
  // Zalo.exe as it was when this Zalo started: one that changed since was updated.
  std::optional<ZaloStamp> started_from{};
  // A restart starts a new session, so its meter (and the heavy hint) start over.
  Meter meter{};
  // How its processes run, as last set: in the background (efficiency mode,
  // below-normal and low memory priority) or in front; nothing before the first
  // tick. `paced`: the processes set so, for those Zalo starts later.
  std::optional<bool> paced_background{};
  std::vector<std::uint32_t> paced{};
  bool pace_refused = false;  // Windows refused, as the log said once
};

// What follows once an ended session's processes are gone.
enum class AfterEnd { Nothing, Open, RemoveFolder, ClearCache };

// A session whose job has been told to end, kept until its processes are gone:
// nothing waits for them, and what follows (a new Zalo on the same folder, or the
// folder's removal) finds them gone.
struct EndingSession {
  Session session;
  MonotonicTime since;
  AfterEnd then = AfterEnd::Nothing;
};

// Whole seconds since the session started.
inline long long session_seconds(const Session& session, MonotonicTime now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - session.started).count();
}

// Whether calls into the window's thread may be made now: it answered the last
// probe of it.
inline bool answering(const Session& s) { return s.window && !s.probe_sent && !s.not_responding; }

// The session's window is gone: nothing of it is kept, its empty host (which
// would cover the pane's notice) and its silence included.
inline void forget_window(Session& s) {
  s.window = 0;
  s.host.reset();
  s.host_mode = HostMode::Unhosted;
  s.not_responding = false;
  s.probe_sent.reset();
}

// Takes a window as the session's own, remembering its styles to restore later.
inline void mark_adopted(Session& s, WindowId window, std::intptr_t style, std::intptr_t ex_style) {
  s.window = window;
  // A new window owes nothing of the old one's answers.
  s.not_responding = false;
  s.probe_sent.reset();
  s.candidate = 0;
  s.candidate_answered = false;
  s.placement_skipped = false;
  s.saved_style = style;
  s.saved_ex_style = ex_style;
  s.status = SessionStatus::Running;
  s.had_window = true;
  s.hidden_ticks = 0;
  s.seen_out_of_view = false;
}

}  // namespace brivan
