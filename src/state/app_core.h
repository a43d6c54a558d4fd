#pragma once
// The part of the UI thread's state that needs no window handles: settings,
// sessions, unread marks, automatic opening. The Win32 state record extends it.
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/wall_time.h"
#include "draw/hit.h"
#include "state/accessible_ids.h"
#include "state/account_view.h"
#include "state/config_saving.h"
#include "state/window_layout.h"
#include "storage/folder_walk.h"
#include "storage/free_space.h"
#include "storage/profile_move.h"
#include "store/config.h"
#include "tray/tray_arrival.h"
#include "zalo/session.h"
#include "zalo/zalo_update.h"

namespace brivan {

// New messages of an account that arrived while its last balloon was less than 8
// seconds old, to be shown together.
struct HeldNotification {
  std::uint32_t count = 0;
  std::string title;
  std::string text;
};

// Messages of one account that came during quiet hours and would have had a balloon.
struct QuietTally {
  std::string account_id;
  std::uint32_t count = 0;
};

// A press on a sidebar row that may become a drag to another place.
struct RowDrag {
  std::size_t from = 0;
  int press_x = 0, press_y = 0;
  int y = 0;              // the pointer's last client y
  bool dragging = false;  // past the threshold: the row follows the pointer
};

// Where the keyboard is in the main window: the sidebar (its selected row), or
// a button of the top bar or of the pane, which Tab and Shift+Tab reach.
struct KeyFocus {
  enum class Place { Sidebar, TopBar, Pane };
  Place place = Place::Sidebar;
  Command command = Command::None;
  bool operator==(const KeyFocus&) const = default;
};

// The accounts' folders on their way to another place.
struct ProfilesMove {
  enum class Stage { Stopping, Copying, Deleting, Done };
  MoveJournal journal;
  Stage stage = Stage::Stopping;
  // The accounts whose Zalo ran before, or was asked to open meanwhile: they
  // open once the move is over.
  std::vector<std::string> reopen;
  // What the user is told at the end.
  std::string outcome;
  // config.json's "profiles_dir" before it named the new place, put back if
  // config.json cannot be written.
  std::optional<std::string> profiles_dir_before;
};

struct AppCore {
  Config config;
  // Whether config.json is behind `config`, and whether its write is on the way.
  SaveSchedule saving;
  // config.json could not be read at start, and why: it is not written this run.
  std::optional<std::string> config_unreadable;
  // config.json as Brivan last read or wrote it, and when the tick last looked
  // whether somebody else has written it since.
  std::optional<FileStamp> config_stamp;
  MonotonicTime config_checked_at;
  // The Zalo.exe to launch; empty while Zalo PC has not been found.
  std::optional<std::string> zalo_exe;
  bool hidden_in_tray = false;
  TrayArrival tray;
  // Quitting has begun: the window stays hidden while the sessions end.
  bool quitting = false;
  // Between the start and the end of the user's resize of the main window.
  bool live_resize = false;
  unsigned dpi = 96;

  std::map<std::string, Session> sessions;
  // Sessions told to end whose processes may not be gone yet.
  std::map<std::string, EndingSession> ending;
  // Accounts whose Zalo ended by itself lately, and the update of Zalo under way.
  std::vector<ExitedZalo> exited;
  std::optional<ZaloUpdate> zalo_update;
  // Accounts that rest, their Zalo ended to free what it held: when their
  // messages were last known (when they went to rest).
  std::map<std::string, WallTime> resting;
  // What each resting account's Zalo held (its private commit) when last
  // measured, which resting gives back.
  std::map<std::string, std::uint64_t> rest_held;
  // The resting account whose Zalo is open for a while to look for new messages,
  // and since when: one at a time.
  struct CheckIn {
    std::string id;
    MonotonicTime since;
  };
  std::optional<CheckIn> check_in;
  // A check-in was due while the PC had no network: they wait for it, and the
  // overdue ones then come one after another.
  bool check_ins_wait_for_network = false;
  // The accounts whose Zalo showed no conversation list at the watcher's last
  // read, and those a check-in found so: signed out, said in red until the
  // watcher finds their list.
  std::set<std::string> lists_missing;
  std::set<std::string> sign_in_needed;
  // When each account was last in view: selected while the user could see it.
  std::map<std::string, MonotonicTime> last_in_view;
  // How long a minute of the rest rules lasts: a minute, shortened only by the
  // tests (BRIVAN_TEST_MINUTE_MS) so that they need not wait for one.
  std::chrono::milliseconds minute{std::chrono::minutes(1)};
  // The message of each account's last failed open, shown in the content pane.
  std::map<std::string, std::string> open_errors;
  // Accounts still to open on their own after start-up, front first.
  std::deque<std::string> autostart_queue;
  MonotonicTime last_autostart;
  // When the jobs were last metered.
  MonotonicTime last_meter_at;
  // What the window shows of the accounts, as last derived; a change means a repaint.
  AppView view;

  std::set<std::string> unread_accounts;
  // When a Zalo window of the account asked the taskbar to flash.
  std::map<std::string, MonotonicTime> flash_pending_since;
  std::map<std::string, MonotonicTime> last_notified_at;
  std::map<std::string, HeldNotification> held_notifications;
  // A click on the balloon opens this account.
  std::optional<std::string> last_balloon_account;
  // Whether quiet hours held at the last tick, and what they kept silent, in the
  // order the accounts first had a message: summed up when they end.
  bool quiet_hours_held = false;
  std::vector<QuietTally> quiet_tally;
  // The calendar clock at the last tick: the status lines compare snoozes with it.
  WallTime wall;
  // The number the taskbar button shows; 0 for none.
  std::uint32_t shown_waiting_total = 0;

  // The accounts' folders as last measured, and the free space of their drive.
  std::map<std::string, DiskUse> disk_use;
  std::optional<FreeSpace> free_space;
  SpaceLevel space_level = SpaceLevel::Enough;
  // When the tick last had every folder measured.
  std::optional<MonotonicTime> disk_measured_at;
  // Accounts whose caches are to be cleared or are being cleared (their Zalo
  // ending first), and whether Zalo opens again afterwards.
  std::map<std::string, bool> cleaning;
  std::optional<ProfilesMove> moving;
  // Deleted accounts whose folders the storage thread is deleting.
  std::set<std::string> deleting_folders;
  // Accounts whose folders are being made ready, off the UI thread, for their
  // Zalo to start (the moved folder looked for, the profile's folders made).
  std::set<std::string> preparing;

  // The sidebar row shown first.
  unsigned scroll = 0;
  // The last layout of the sidebar, the top bar and the pane: what the paints
  // draw, where the mouse finds what it is over, and their clickable areas.
  SidebarLayout sidebar;
  TopBarLayout top_bar;
  PaneLayout pane;
  std::vector<HitRegion> hit_regions;
  std::vector<HitRegion> pane_hit_regions;
  // What the mouse is over in the main window and in the pane.
  HitTarget hover;
  HitTarget pane_hover;
  // The keyboard walked the sidebar: the selected row shows a focus ring until
  // the mouse is used or the window loses the focus, as Windows does.
  bool keyboard_cues = false;
  KeyFocus key_focus;
  // The shortcuts another program held at the last registration, by name.
  std::vector<std::string> refused_keys;
  std::optional<RowDrag> drag;
  // The numbers screen readers know the accounts by, and the view they were
  // last told of.
  AccessibleIds accessible_ids;
  AppView announced;
};

// The first account with exactly this id.
std::optional<std::size_t> account_index(const std::vector<Account>& accounts, const std::string& id);

// Appends an account that opens at start, scrolls the sidebar so that it shows,
// and returns its index.
std::size_t append_account(AppCore& core, const std::string& id, const std::string& name, std::uint64_t colour);

// Scrolls the sidebar the least that brings the row into the list as last laid out.
void scroll_row_into_view(AppCore& core, std::size_t index);

// What selecting the account at `index` changes in the state: it becomes the
// selected one, its row scrolls into view, its new-message mark and its held
// balloon go (the user is looking at it now). Nothing for an index past the
// list; otherwise whether another account was selected before.
std::optional<bool> note_selection(AppCore& core, std::size_t index);

// Zalo's own unread number for the account, from its window title; 0 without a session.
std::uint32_t unread_count(const AppCore& core, const std::string& id);

// The memory of every metered session, added up; nothing before the first sample.
std::optional<std::uint64_t> metered_memory(const AppCore& core);

// `selected`, when it names an account.
std::optional<std::string> selected_account_id(const AppCore& core);

// How long a resting account waits between check-ins, in the rules' minutes.
inline std::chrono::milliseconds check_period(const AppCore& core, const Account& account) {
  return account.check_every_minutes.value_or(kDefaultCheckMinutes) * core.minute;
}

}  // namespace brivan
