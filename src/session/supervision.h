#pragma once
// Every 400 ms the tick keeps the program's picture of each running Zalo true:
// it finishes the sessions told to end, notices ended sessions, adopts new
// windows, replaces hidden ones, corrects what Zalo did to its window on its own,
// opens queued accounts one at a time, meters each job every 2 seconds, has the
// accounts' folders measured every 30 minutes and when a Zalo ends, and asks
// for a repaint only when the accounts' view has changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/app_core.h"
#include "state/notifications.h"
#include "watcher/detection.h"

namespace brivan {

inline constexpr char kEarlyExitMessage[] =
    "Zalo đã tự thoát ngay sau khi mở. Có thể Zalo không cho chạy nhiều phiên cùng lúc trên máy này. "
    "Bạn thử bấm \"Thử lại\"; nếu vẫn lỗi, hãy cập nhật Zalo PC lên bản mới nhất.";

// What a window's style says of it: shown itself (whatever its parent is), and
// minimised or maximised by Zalo.
struct WindowLook {
  bool visible = false;
  bool minimised_or_maximised = false;
};

// What the tick asks of the desktop and of the rest of the program, the
// notification duties included. Brivan.exe passes the Win32 adapter; tests pass a fake.
class SessionDesktop : public NotificationSink {
 public:
  // The processes of the session's job that are Zalo's (a program a chat
  // opened is not).
  virtual std::vector<std::uint32_t> job_process_ids(Session& session) = 0;
  // Ends Zalo's processes of the job without waiting for them.
  virtual void end_zalo_processes(Session& session) = 0;
  // The names of the job's programs that are not Zalo's, which closing the job
  // then leaves running.
  virtual std::vector<std::string> keep_other_programs(Session& session) = 0;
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
  // Asks the window's thread a question without waiting for the answer, which
  // reaches note_probe_answered through the message loop.
  virtual void ask_window(WindowId window) = 0;
  // Shows a hidden window that has answered, for "Gắn lại cửa sổ".
  virtual void unhide_window(WindowId window) = 0;
  // Whether the window's screen rectangle differs from the pane's on any edge.
  virtual bool window_off_pane(WindowId window) = 0;
  virtual bool main_window_visible() = 0;
  virtual bool main_window_minimised() = 0;
  virtual bool left_button_down() = 0;
  // Zalo's own unread number from the window's title; 0 when it cannot be read.
  virtual std::uint32_t title_unread_count(WindowId window) = 0;

  // Hosting, in the current display mode.
  virtual void adopt_window(Session& session, const WindowCandidate& candidate, bool selected) = 0;
  virtual void release_window(Session& session) = 0;
  // Releases the window and hosts it again in the current display mode.
  virtual void rehost_window(Session& session) = 0;
  virtual void restore_window(WindowId window) = 0;
  virtual void show_hosted_window(WindowId window) = 0;
  virtual void park_hosted_window(WindowId window) = 0;

  // Replaces the watcher's list of windows to read.
  virtual void publish_watch_list(std::vector<WatchEntry> list) = 0;
  // Has the watcher read the account's list now rather than in its turn.
  virtual void wake_watcher(const std::string& account_id) = 0;
  virtual void launch_session(const std::string& account_id) = 0;
  // Removes a deleted account's data folder, its Zalo gone.
  virtual void remove_account_folder(const std::string& account_id) = 0;
  // Has the storage thread measure these accounts' folders.
  virtual void measure_disk_use(const std::vector<std::string>& account_ids) = 0;
  // Has the storage thread clear the account's caches, its Zalo gone; what
  // follows is in `cleaning`.
  virtual void clear_cache(const std::string& account_id) = 0;
  virtual void select_account_by_id(const std::string& account_id) = 0;
  virtual void repaint() = 0;
  virtual void log(const std::string& line) = 0;
};

void session_tick(AppCore& core, SessionDesktop& desktop, MonotonicTime now);

// One entry for every session with a window; in view only for the selected
// account's, and only while the user looks at it.
std::vector<WatchEntry> build_watch_list(const AppCore& core, bool app_in_view);

}  // namespace brivan
