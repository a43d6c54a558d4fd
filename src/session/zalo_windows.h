#pragma once
// The running Zalos as the tick sees them: the processes of their jobs, their
// windows and the main window's, and the hosting that moves Zalo's windows. It
// reads and moves; what the program should do about what it sees is the tick's
// outcome, carried out once the tick has returned. Brivan.exe passes the Win32
// adapter; tests pass a fake.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/notifications.h"
#include "zalo/meter.h"
#include "zalo/session.h"
#include "zalo/window_search.h"
#include "zalo/zalo_stamp.h"

namespace brivan {

// What a window's style says of it: shown itself (whatever its parent is), and
// minimised or maximised by Zalo.
struct WindowLook {
  bool visible = false;
  bool minimised_or_maximised = false;
};

class ZaloWindows {
 public:
  explicit ZaloWindows(NotificationDesk& notifications) : notifications(notifications) {}
  virtual ~ZaloWindows() = default;

  // What the tick tells the user (balloons, the tray, the log) and the clocks
  // and facts those rules read.
  NotificationDesk& notifications;

  // The processes of the session's job that are Zalo's (a program a chat
  // opened is not).
  virtual std::vector<std::uint32_t> job_process_ids(Session& session) = 0;
  // Ends Zalo's processes of the job without waiting for them.
  virtual void end_zalo_processes(Session& session) = 0;
  // The names of the job's programs that are not Zalo's, which closing the job
  // then leaves running.
  virtual std::vector<std::string> keep_other_programs(Session& session) = 0;
  // Zalo.exe on disk now; nothing while it cannot be read.
  virtual std::optional<ZaloStamp> zalo_stamp() = 0;
  // Runs the processes in the background (Windows' efficiency mode,
  // below-normal priority, low memory priority) or in front again; false when
  // Windows refused any of it.
  virtual bool pace_processes(const std::vector<std::uint32_t>& pids, bool background) = 0;
  // The job's memory (of the processes listed) and processor time so far;
  // nothing when it cannot be read.
  virtual std::optional<JobSample> sample_job(const Session& session, const std::vector<std::uint32_t>& pids) = 0;
  virtual unsigned processor_count() = 0;

  virtual std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids,
                                                             bool allow_hidden_titled,
                                                             std::optional<WindowId> exclude) = 0;
  // One read of the window's style: nothing for a window that is gone.
  virtual std::optional<WindowLook> look_at_window(WindowId window) = 0;
  // Whether Windows counts the window's thread hung (no messages taken for 5 s).
  virtual bool window_hung(WindowId window) = 0;
  // Probes the window's thread without waiting for the answer, which reaches
  // note_probe_answered through the message loop.
  virtual void probe_window(WindowId window) = 0;
  // Whether the window's screen rectangle differs from the pane's on any edge.
  virtual bool window_off_pane(WindowId window) = 0;
  virtual bool main_window_visible() = 0;
  virtual bool main_window_minimised() = 0;
  // Windows says the machine is low on memory.
  virtual bool memory_low() = 0;
  // The PC is on a network, for Zalo to fetch messages over.
  virtual bool network_up() = 0;
  virtual bool left_button_down() = 0;
  // Zalo's own unread number from the window's title; 0 when it cannot be read.
  virtual std::uint32_t title_unread_count(WindowId window) = 0;

  // Shows a hidden window that has answered, for "Gắn lại cửa sổ".
  virtual void unhide_window(WindowId window) = 0;
  // Hosting, in the current display mode.
  virtual void adopt_window(Session& session, const WindowCandidate& candidate, bool selected) = 0;
  virtual void release_window(Session& session) = 0;
  // Releases the window and hosts it again in the current display mode.
  virtual void rehost_window(Session& session) = 0;
  virtual void restore_window(WindowId window) = 0;
  virtual void show_hosted_window(WindowId window) = 0;
  virtual void park_hosted_window(WindowId window) = 0;
};

}  // namespace brivan
