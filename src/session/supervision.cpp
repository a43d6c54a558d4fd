#include "session/supervision.h"

#include <algorithm>
#include <chrono>

#include "session/ending.h"
#include "session/rest_rules.h"
#include "session/zalo_update.h"
#include "state/account_view.h"
#include "state/disk_state.h"
#include "state/placement.h"
#include "state/quiet.h"
#include "store/accounts.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

// Accounts opened at start-up one at a time, this far apart: each Zalo starting
// reads its whole folder, and several at once would slow them all.
constexpr auto kAutostartGap = 1500ms;

struct Ended {
  std::string id;
  std::optional<std::string> message;
  bool programs_left = false;
};

// The job's processes, read from the job the first time a tick needs them: a
// session whose window exists is alive (a process's windows go with it), so a
// tick without metering or searching reads no list.
class JobProcesses {
 public:
  JobProcesses(Session& s, ZaloWindows& windows) : session_(s), windows_(windows) {}
  const std::vector<std::uint32_t>& get() {
    if (!pids_) pids_ = windows_.job_process_ids(session_);
    return *pids_;
  }

 private:
  Session& session_;
  ZaloWindows& windows_;
  std::optional<std::vector<std::uint32_t>> pids_;
};

struct TickSnapshot {
  std::optional<std::string> selected;
  bool embed;
  // Processors to share the jobs' time by, when this tick meters; else 0.
  unsigned meter_processors;
  // Brivan shown, not minimised: the selected account is in front.
  bool in_front;
  // The resting account opened for a while to look for messages, out of view.
  std::optional<std::string> checking_in;
};

// An account out of sight runs its Zalo in the background: every account but
// the selected one, and all of them while Brivan is minimised or in the tray.
// Set when that changes, and for the processes Zalo started since, looked for
// when the tick meters (the list is read then anyway).
void pace_session(const std::string& id, Session& s, bool background, bool metering, JobProcesses& pids,
                  ZaloWindows& windows) {
  const bool changed = s.paced_background != background;
  if (!changed && !metering) return;
  std::vector<std::uint32_t> to_pace;
  for (const std::uint32_t pid : pids.get()) {
    if (changed || std::find(s.paced.begin(), s.paced.end(), pid) == s.paced.end()) to_pace.push_back(pid);
  }
  s.paced_background = background;
  s.paced = pids.get();
  if (to_pace.empty() || windows.pace_processes(to_pace, background) || s.pace_refused) return;
  s.pace_refused = true;
  windows.notifications.log(id + ": Windows không cho đổi cách chạy Zalo khi ở nền (chế độ tiết kiệm, mức ưu tiên)");
}

// Whether the window was probed already and answered; a window not probed yet
// is probed now. Adopting and switching to a window call into its thread, so only a
// window that has answered is taken.
bool candidate_answered(Session& s, const WindowCandidate& c, ZaloWindows& windows) {
  if (s.candidate == c.window) return s.candidate_answered && !windows.window_hung(c.window);
  s.candidate = c.window;
  s.candidate_answered = false;
  windows.probe_window(c.window);
  return false;
}

// What Zalo did to an adopted window on its own, put right.
void correct_window(const std::string& id, Session& s, bool selected, const TickSnapshot& view, const WindowLook& look,
                    JobProcesses& pids, ZaloWindows& windows, MonotonicTime now, TickOutcome& out) {
  const bool visible = look.visible;
  s.seen_out_of_view = !selected && (s.seen_out_of_view || !visible);
  if (selected && !visible && windows.main_window_visible()) {
    ++s.hidden_ticks;
    if (auto other = windows.find_session_window(pids.get(), false, s.window)) {
      if (candidate_answered(s, *other, windows)) {
        windows.notifications.log(id + ": cửa sổ chính bị ẩn, chuyển sang cửa sổ mới '" + other->title + "'");
        windows.release_window(s);
        windows.adopt_window(s, *other, true);
      }
    } else if (s.hidden_ticks > 4) {
      // Zalo keeps hiding its only window: show it again about every 2 seconds.
      s.hidden_ticks = 0;
      windows.show_hosted_window(s.window);
    }
  } else if (selected) {
    s.hidden_ticks = 0;
    if (look.minimised_or_maximised) {
      windows.notifications.log(id + ": Zalo tự thu nhỏ hoặc phóng to cửa sổ, đặt lại vào khung");
      windows.restore_window(s.window);
      windows.show_hosted_window(s.window);
    } else if (!view.embed && !windows.main_window_minimised() && windows.main_window_visible() &&
               !windows.left_button_down() && windows.window_off_pane(s.window)) {
      // Not while the mouse button is down: the user may be dragging the main window.
      windows.show_hosted_window(s.window);
    }
  } else if (view.embed) {
    if (!visible && windows.main_window_visible()) windows.park_hosted_window(s.window);
  } else if (visible && (session_seconds(s, now) < kOpeningSeconds || view.checking_in == id)) {
    // An Electron program shows its window and takes the foreground a while
    // after it starts: an account opening out of view (or checking in, however
    // long it takes) stays out of view, and the keyboard goes back to the one on
    // screen.
    windows.notifications.log(id + ": Zalo tự hiện cửa sổ lúc đang mở, ẩn lại");
    windows.park_hosted_window(s.window);
    out.refocus = true;
  } else if (visible && !s.seen_out_of_view) {
    windows.park_hosted_window(s.window);  // Brivan's own hide, still on its way
  } else if (visible) {
    windows.notifications.log(id + ": Zalo tự hiện cửa sổ, chuyển tab");
    out.select = id;
  }
}

// One reading of the job, from the process list the tick has just read. An
// account whose memory has just been high for long enough is logged once; its
// status line says so.
void meter_session(const std::string& id, Session& s, const std::vector<std::uint32_t>& pids, unsigned processors,
                   ZaloWindows& windows, MonotonicTime now) {
  const auto sample = windows.sample_job(s, pids);
  if (!sample) return;
  const bool was_heavy = s.meter.heavy;
  record_sample(s.meter, *sample, now, processors);
  if (s.meter.heavy && !was_heavy) {
    windows.notifications.log(id + ": Zalo dùng nhiều bộ nhớ (" + memory_text(sample->memory_bytes) + ")");
  }
}

// One session's turn: notes an ended session, meters it when due, adopts or
// corrects its window, and reads Zalo's unread number.
void supervise(const std::string& id, Session& s, const TickSnapshot& view, ZaloWindows& windows, MonotonicTime now,
               std::vector<Ended>& ended, TickOutcome& out) {
  const bool selected = view.selected == id;
  // Each window is looked at once a tick: under Wine every look is a round trip
  // to the server, and ten accounts make it add up.
  std::optional<WindowLook> look = s.window ? windows.look_at_window(s.window) : std::nullopt;
  JobProcesses pids(s, windows);
  if (!look && pids.get().empty()) {
    const long long seconds = session_seconds(s, now);
    std::optional<std::string> message;
    // A Zalo that refuses to run beside another copy ends at once without a window.
    if (!s.had_window && seconds <= 19) message = kEarlyExitMessage;
    windows.notifications.log("Phiên " + id + " đã thoát (sau " + std::to_string(seconds) +
                              "s, từng có cửa sổ: " + (s.had_window ? "true" : "false") + ")");
    const bool programs_left = leave_other_programs(id, s, windows);
    ended.push_back({id, std::move(message), programs_left});
    return;
  }
  if (view.meter_processors) meter_session(id, s, pids.get(), view.meter_processors, windows, now);
  pace_session(id, s, !(selected && view.in_front), view.meter_processors != 0, pids, windows);

  if (s.window && !look) {
    windows.notifications.log("Cửa sổ của " + id + " đã đóng, tìm cửa sổ mới");
    forget_window(s);
  }

  if (!s.window) {
    // "Gắn lại cửa sổ" also takes a hidden window with a title, and shows it.
    auto candidate = windows.find_session_window(pids.get(), s.reattaching, std::nullopt);
    if (candidate && candidate_answered(s, *candidate, windows)) {
      if (!candidate->visible) windows.unhide_window(candidate->window);
      s.reattaching = false;
      windows.adopt_window(s, *candidate, selected);
    }
  } else {
    // Nothing waits on a window that has not answered; placements made meanwhile
    // passed it by, so it is placed again once it answers.
    // A window that answered since the last tick took messages then: only one
    // with a probe outstanding can be hung, and only it is asked about.
    const bool hung = s.probe_sent && windows.window_hung(s.window);
    const auto change = note_responding(id, s, !unanswered_too_long(s, hung, now));
    if (change) windows.notifications.log(*change);
    if (answering(s)) {
      if (s.rehost_pending) {
        s.rehost_pending = false;
        windows.rehost_window(s);
        s.placement_skipped = true;  // placed again below
      }
      if (change || s.placement_skipped) {
        selected ? windows.show_hosted_window(s.window) : windows.park_hosted_window(s.window);
        look = windows.look_at_window(s.window);  // as placed
      }
      s.placement_skipped = false;
      if (look) correct_window(id, s, selected, view, *look, pids, windows, now, out);
    }
  }
  if (s.window) {
    // A count that rises is a new message: its conversation is read at once, so
    // the balloon can name it.
    const std::uint32_t count = windows.title_unread_count(s.window);
    if (count > s.unread_count) out.wake_watcher.push_back(id);
    s.unread_count = count;
    // Probed again once the last probe is answered; the answer comes through
    // the message loop, and nothing waits for it.
    if (!s.probe_sent) {
      windows.probe_window(s.window);
      s.probe_sent = now;
    }
  }
}

}  // namespace

TickOutcome session_tick(AppCore& core, ZaloWindows& windows, MonotonicTime now) {
  NotificationDesk& notifications = windows.notifications;
  core.wall = notifications.wall_now();
  const bool meter = now - core.last_meter_at >= kMeterPeriod;
  if (meter) core.last_meter_at = now;
  const TickSnapshot view{selected_account_id(core), core.config.embed, meter ? windows.processor_count() : 0,
                          windows.main_window_visible() && !windows.main_window_minimised(),
                          core.check_in ? std::optional(core.check_in->id) : std::nullopt};

  TickOutcome out = finish_endings(core, windows, now);
  std::vector<Ended> ended;
  for (auto& [id, session] : core.sessions) supervise(id, session, view, windows, now, ended, out);

  for (Ended& e : ended) {
    // Its job is closed, ending anything left in it, unless programs were left
    // there: it is kept a while then, for an updater's Zalo to come back into.
    auto node = core.sessions.extract(e.id);
    const bool updating = note_exit(core, e.id, std::move(node.mapped()), e.programs_left, now);
    if (has_own_folder(core.config.accounts, e.id)) out.measure_folder(e.id);
    if (e.message && !updating) core.open_errors[e.id] = std::move(*e.message);
    update_tray_tooltip(core, notifications);
  }
  watch_zalo_update(core, windows, now);

  clear_viewed_unread(core, notifications);
  flush_held_notifications(core, notifications, now);
  fire_flash_fallbacks(core, notifications, now);
  end_quiet_hours(core, notifications);
  out.watch_list = build_watch_list(core, notifications.app_in_view());
  follow_rests(core, windows, now, view.in_front, out);

  if (!core.autostart_queue.empty() && now - core.last_autostart > kAutostartGap) {
    const std::string id = core.autostart_queue.front();
    core.autostart_queue.pop_front();
    if (account_index(core.config.accounts, id)) out.launch.push_back(id);
    core.last_autostart = now;
  }

  // Without an account's folder there is nothing for Zalo to fill the disk with,
  // and the measuring thread would cost memory for the free space alone; the
  // first account added is measured at the next tick.
  if (!core.disk_measured_at || now - *core.disk_measured_at >= kDiskMeasurePeriod) {
    if (const std::vector<std::string> folders = folder_accounts(core); !folders.empty()) {
      core.disk_measured_at = now;
      for (const std::string& id : folders) out.measure_folder(id);
    }
  }

  update_taskbar_count(core, notifications);
  out.repaint = refresh_view(core, now);
  return out;
}

bool accounts_opening(const AppCore& core, MonotonicTime now) {
  return !core.autostart_queue.empty() || std::any_of(core.sessions.begin(), core.sessions.end(), [&](const auto& s) {
    return session_seconds(s.second, now) < kOpeningSeconds;
  });
}

std::vector<WatchEntry> build_watch_list(const AppCore& core, bool app_in_view) {
  const auto selected = selected_account_id(core);
  std::vector<WatchEntry> list;
  for (const auto& [id, s] : core.sessions) {
    if (s.window) list.push_back({id, s.window, app_in_view && selected == id});
  }
  return list;
}

}  // namespace brivan
