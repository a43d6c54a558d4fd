#pragma once
// What the screen says about each account, worked out in one place from the
// state and the clock: the status and its colours, the badge or mark, the meter,
// the tooltip, and what the content pane shows while the account is selected.
// The sidebar, the top bar, the pane, the tooltips and the quick switcher all
// read it, so they never disagree; the tick repaints when it changes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/hit.h"
#include "draw/theme.h"
#include "zalo/session.h"

namespace brivan {

struct AppCore;

// Where an account stands, the new-message mark aside.
enum class StatusKind {
  Stopped,        // no session, nothing pending
  Waiting,        // queued to open on its own after start-up
  Failed,         // its last open failed
  Opening,        // started, no window yet
  NoWindow,       // started kNoWindowSeconds ago or more, still no window
  Running,        // its window is adopted
  NotResponding,  // its window does not answer messages
  Heavy,          // its memory has been high for a while
  Cleaning,       // its caches are being cleared, its Zalo ended for it
  Updating,       // an update of Zalo ended its Zalo, which opens again after it
  Resting,        // its Zalo was ended to free what it held; choosing it opens it
  SignInNeeded,   // a check-in found its Zalo signed out
};

// Whether the account has a session: started, in whatever state.
inline bool is_started(StatusKind kind) {
  return kind != StatusKind::Stopped && kind != StatusKind::Waiting && kind != StatusKind::Failed &&
         kind != StatusKind::Cleaning && kind != StatusKind::Updating && kind != StatusKind::Resting;
}

// Whole seconds without a window after which the pane offers to look again.
inline constexpr long long kNoWindowSeconds = 20;

struct PaneButton {
  std::string label;
  Command id;
  bool primary;
  bool operator==(const PaneButton&) const = default;
};

struct PaneScreen {
  std::string title;  // empty: the pane shows only its background
  std::string body;
  std::vector<PaneButton> buttons;
  bool operator==(const PaneScreen&) const = default;
};

struct AccountView {
  std::string id;
  std::string name;
  // The avatar's letters, worked out once per change of the name.
  std::string initials;
  StatusKind kind = StatusKind::Stopped;
  // The status line and the colours of its text and of the avatar's dot.
  std::string label;
  Colour dot = 0;
  Colour text = 0;
  // A stopped or resting account: grey name, pale avatar.
  bool dimmed = false;
  // Zalo's own unread number (0: none) and Brivan's new-message mark.
  std::uint32_t badge = 0;
  bool mark = false;
  // "412 MB · 3 % CPU", empty before the first reading or without a session.
  std::string meter;
  // "2,3 GB trên đĩa", empty before its folder was first measured.
  std::string disk;
  // The top bar's line: the meter and the disk, each when known.
  std::string usage;
  // The collapsed sidebar's tooltip: "name — status · meter · disk".
  std::string tooltip;
  bool operator==(const AccountView&) const = default;
};

struct AppView {
  std::vector<AccountView> accounts;  // in list order
  std::optional<std::size_t> selected;
  // What the content pane shows now.
  PaneScreen pane;
  // For the footer: running sessions and their metered memory ("1,2 GB"; empty
  // before any reading).
  std::size_t running = 0;
  std::string memory_total;
  // "14,0 GB dữ liệu": the accounts' folders; empty before any is measured.
  std::string disk_total;
  // "Ổ C: còn 1,2 GB trống" while the drive of the folders is low on space.
  std::string space_warning;
  // "3 tài khoản đang nghỉ · tiết kiệm ~1,2 GB": what the resting accounts'
  // Zalos held when last measured; empty while none rests.
  std::string resting;
  // "Đang xóa dữ liệu của tài khoản đã xóa…" while a deleted account's folder goes.
  std::string deleting;
  bool operator==(const AppView&) const = default;
};

AppView derive_view(const AppCore& core, MonotonicTime now);
// Derives the view into `core.view`; true when it differs from the one before,
// which is when the window needs repainting.
bool refresh_view(AppCore& core, MonotonicTime now);

// The selected account's view, when one is selected.
const AccountView* selected_view(const AppView& view);

}  // namespace brivan
