#pragma once
// The layout step of Brivan's own surfaces: where each thing of the sidebar, the
// top bar and the pane sits, which names and status lines are cut short, the
// scroll kept within the list, and the clickable areas. It runs whenever the
// size, the accounts, their view or the scroll change; the paints only draw what
// it decided, and the mouse and the keyboard read it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "draw/hit.h"
#include "state/account_view.h"

namespace brivan {

struct SidebarRowLayout {
  std::size_t index = 0;  // in the account list
  int top = 0;            // the row's slot in the list
  Rect card;              // the row's rounded card, and where it is clicked
  // Expanded form: where the name and the status line go, and whether either
  // had to be cut short there.
  int text_left = 0, text_right = 0;
  bool name_cut = false, status_cut = false;
  bool operator==(const SidebarRowLayout&) const = default;
};

struct SidebarLayout {
  int width = 0, height = 0;
  bool collapsed = false;
  // The scrollable account list, all zero before the first layout.
  Rect list;
  // The visible rows, top to bottom.
  std::vector<SidebarRowLayout> rows;
  bool more_below = false;
  Rect toggle, coffee, add, maker;
  // Expanded form: where the footer's line goes.
  Rect footer_rect;
  // Expanded form: the footer's line, as much of it as fits, and whether it
  // warns (of a drive low on space).
  std::string footer;
  bool footer_warning = false;
  bool operator==(const SidebarLayout&) const = default;
};

struct TopBarButton {
  std::string label;
  Command command;
  Rect rect;
  bool operator==(const TopBarButton&) const = default;
};

// The top bar from the sidebar's right edge to the client's.
struct TopBarLayout {
  int left = 0, right = 0;
  // From the right: "Cài đặt", then the selected account's commands.
  std::vector<TopBarButton> buttons;
  // The selected account's name, "Dữ liệu riêng" and its usage (meter and disk),
  // each when it fits.
  std::optional<Rect> name, pill, usage;
  bool operator==(const TopBarLayout&) const = default;
};

struct PaneButtonLayout {
  std::string label;
  Command command;
  bool primary;
  Rect rect;
  bool operator==(const PaneButtonLayout&) const = default;
};

// The content pane's notice: an icon, a title, a body and its buttons, centred;
// nothing while the pane only shows its background.
struct PaneLayout {
  int width = 0, height = 0;
  PaneScreen screen;  // as it was laid out
  std::optional<int> icon_top;
  Rect title, body;
  std::vector<PaneButtonLayout> buttons;
  bool operator==(const PaneLayout&) const = default;
};

struct AppCore;
struct Painter;

// The distance between sidebar rows (in both forms) and the gap left below each
// row's card, in units of 96 DPI.
inline constexpr int kSidebarRowPitch = 56;
inline constexpr int kSidebarRowGap = 4;

int sidebar_width(const AppCore& core, unsigned dpi);

// The sidebar of a client area of height H, from the accounts' view; keeps the
// scroll offset within the list.
SidebarLayout lay_out_sidebar(Painter& p, AppCore& core, int height);
// The top bar from the sidebar's right edge S to the client's right edge R.
TopBarLayout lay_out_top_bar(Painter& p, const AppCore& core, int sidebar_right, int client_right);

// The sidebar and the top bar of a client area of W × H into `core.sidebar` and
// `core.top_bar`, and their clickable areas into `core.hit_regions`.
void lay_out_main_window(Painter& p, AppCore& core, int width, int height);
// The pane's notice for a client area of Wc × Hc into `core.pane`, and its
// buttons into `core.pane_hit_regions`.
void lay_out_pane(Painter& p, AppCore& core, int width, int height);

// What the collapse toggle ("«" or "»") does, as its tooltip says it.
std::string sidebar_toggle_name(bool collapsed);

// A button of the top bar or the pane: an account's command is for the account
// selected when it was laid out.
HitTarget button_for(const AppCore& core, Command command);

// What the account's unread badge, or its new-message dot, takes at the right
// end of its row, the gap before the texts included; 0 without either.
int unread_marker_width(Painter& p, const AccountView& view);

// The label of the pill beside the selected account's name, and the names of
// the sidebar's buttons (the painted add button puts a "+" before its name).
extern const char kPrivateDataPill[];
extern const char kDonateLabel[];
extern const char kAddAccountLabel[];
// "Phát triển bởi {maker}", the link at the foot of the expanded sidebar.
std::string maker_credit();

// The card of a sidebar row whose slot starts at `top`.
Rect row_card(const SidebarLayout& s, int top, unsigned dpi);

}  // namespace brivan
