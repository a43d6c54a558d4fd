/*
 * Runs the popup window: characters, keys, the wheel and a screen reader change the one Switcher
 * record, after which the window is repainted and the reader is told. Matching, movement and
 * drawing are left to the functions of quick_switcher.h. The app state is borrowed in short scopes
 * and given back before a command runs or announce is called, since announce borrows it again; a
 * failed borrow means it is busy. A choice by key, click or reader goes through choose, which
 * closes the popup before it runs the command.
 */
#include "ui/quick_switcher_win.h"

#include <windowsx.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "draw/canvas_win.h"
#include "state/app_state_win.h"
#include "ui/accessible_win.h"
#include "ui/command_win.h"
#include "ui/quick_switcher.h"

namespace brivan {
namespace {

constexpr wchar_t kSwitcherClass[] = L"BrivanSwitcher";

// The one switcher of the UI thread.
struct Switcher {
  // Null while no popup is open; handlers compare it with their own window to see whether that one
  // is still current.
  HWND window = nullptr;
  SwitcherState state;
  std::vector<HitRegion> regions;
  // The first half of a surrogate pair, waiting for the WM_CHAR that brings the second; 0 when
  // none waits.
  char16_t pending_high_surrogate = 0;
};
thread_local Switcher switcher;

// Sizes the popup for its rows and centres it on the main window's upper part.
void place(HWND window, const AppState& state) {
  RECT main{};
  GetWindowRect(state.main_window, &main);
  // The height depends on the number of matches, so the popup is placed again after each new
  // query.
  const int w = switcher_width(state.dpi), h = switcher_height(switcher.state, state.dpi);
  const int x = main.left + (main.right - main.left - w) / 2, y = main.top + px(96, state.dpi);
  SetWindowPos(window, HWND_TOP, x, y, w, h, SWP_NOACTIVATE);
}

// A reader hears the match now selected, and the query when it changed.
void announce(bool query_changed) {
  if (!switcher.window) return;
  if (query_changed) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, switcher.window, OBJID_CLIENT, kSwitcherQueryId);
  const SwitcherState& s = switcher.state;
  long id = kSwitcherQueryId;  // nothing matches: the query has the focus
  // The caller must not hold the state. While it is busy, the id stays that of the query.
  if (auto state = borrow_state(); state && s.selected < s.matches.size()) {
    id = state->accessible_ids.of(state->config.accounts.at(s.matches[s.selected]).id);
  }
  if (id == kSwitcherQueryId) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, switcher.window, OBJID_CLIENT, id);
  } else {
    announce_selection(switcher.window, id);
  }
}

void close_switcher() {
  // The handle is cleared first because DestroyWindow deactivates the window while it works;
  // WM_ACTIVATE then finds another handle and posts no WM_CLOSE.
  if (HWND w = std::exchange(switcher.window, nullptr)) DestroyWindow(w);
}

void choose(std::size_t match) {
  std::optional<KeyCommand> command;
  // The borrow ends with this statement, before the window goes and the command runs. Without a
  // command the popup stays open.
  if (auto state = borrow_state()) command = switcher_command(*state, switcher.state, match);
  if (!command) return;
  close_switcher();
  run_command(command->command, command->account_id);
}

void requery(std::string query) {
  {
    auto state = borrow_state();
    if (!state) return;
    // Query and matches change together under one borrow; when the state is busy, both stay as
    // they were.
    set_switcher_query(switcher.state, state->config.accounts, std::move(query));
    place(switcher.window, *state);
  }
  InvalidateRect(switcher.window, nullptr, FALSE);
  announce(true);
}

void on_char(WPARAM unit) {
  const auto c = static_cast<char16_t>(unit);
  // WM_CHAR brings one UTF-16 unit at a time, so U+1F600 arrives as D83D, kept here, and then
  // DE00, which completes it below.
  if (c >= 0xD800 && c < 0xDC00) {
    switcher.pending_high_surrogate = c;
    return;
  }
  // Stays empty for control characters: Backspace, Enter and Escape also send WM_CHAR, but on_key
  // has dealt with them.
  std::u16string typed;
  if (c >= 0xDC00 && c < 0xE000) {
    if (!switcher.pending_high_surrogate) return;
    typed = {switcher.pending_high_surrogate, c};
  } else if (c >= 0x20 && c != 0x7F) {
    typed = {c};
  }
  switcher.pending_high_surrogate = 0;
  if (!typed.empty()) requery(switcher.state.query + utf16_to_utf8(typed));
}

void on_key(WPARAM key) {
  switch (key) {
    case VK_ESCAPE: close_switcher(); return;
    case VK_RETURN: choose(switcher.state.selected); return;
    case VK_UP: move_switcher_selection(switcher.state, -1); break;
    case VK_DOWN: move_switcher_selection(switcher.state, 1); break;
    case VK_PRIOR: move_switcher_selection(switcher.state, -static_cast<int>(kSwitcherVisibleRows)); break;
    case VK_NEXT: move_switcher_selection(switcher.state, static_cast<int>(kSwitcherVisibleRows)); break;
    case VK_BACK: {
      // Removing a code point rather than a byte keeps the UTF-8 whole: "đ" is two bytes there.
      std::u32string query = utf8_to_utf32(switcher.state.query);
      if (query.empty()) return;
      query.pop_back();
      requery(utf32_to_utf8(query));
      return;
    }
    default: return;
  }
  InvalidateRect(switcher.window, nullptr, FALSE);
  announce(false);
}

// The match of the account, if it is one.
std::optional<std::size_t> match_of(const std::string& account_id) {
  auto state = borrow_state();
  if (!state) return std::nullopt;
  const auto index = account_index(state->config.accounts, account_id);
  for (std::size_t m = 0; index && m < switcher.state.matches.size(); ++m) {
    if (switcher.state.matches[m] == *index) return m;
  }
  return std::nullopt;
}

// The switcher as a reader sees it; its default action chooses a match.
class SwitcherSource final : public AccessibleSource {
 public:
  explicit SwitcherSource(HWND window) : window_(window) {}
  std::optional<AccessibleTree> tree() override {
    auto state = borrow_state();
    // A reader can keep this object after the popup has closed; the handle comparison then makes
    // it answer with nothing.
    if (!state || switcher.window != window_) return std::nullopt;
    return switcher_accessible_tree(*state, switcher.state, state->dpi);
  }
  void act(const AccessibleNode& node) override {
    if (const auto m = match_of(node.action.account)) choose(*m);
  }
  void select(const AccessibleNode& row) override {
    const auto m = match_of(row.action.account);
    if (!m || switcher.window != window_) return;
    // Going by the difference reuses the clamping and scrolling of the arrow keys: from 5 to 2 is
    // a move of -3.
    move_switcher_selection(switcher.state, static_cast<int>(*m) - static_cast<int>(switcher.state.selected));
    InvalidateRect(switcher.window, nullptr, FALSE);
    announce(false);
  }

 private:
  HWND window_;
};

LRESULT on_paint(HWND window) {
  const bool drew = paint_double_buffered(window, [](HDC dc, int, int) {
    auto state = borrow_state();
    if (!state) return false;
    GdiCanvas gdi(dc, *state->fonts, &state->avatars);
    HighContrastCanvas canvas(gdi, state->high_contrast);
    Painter p{canvas, state->dpi};
    // Rebuilt with each paint, so a click is tested against the rows last drawn.
    switcher.regions.clear();
    paint_switcher(p, *state, switcher.state, switcher.regions);
    gdi.finish();
    return true;
  });
  // The state was busy and nothing was drawn, so another WM_PAINT is asked for.
  if (!drew) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

LRESULT CALLBACK switcher_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: return on_paint(window);
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: on_key(wparam); return 0;
    case WM_CHAR: on_char(wparam); return 0;
    // The close is posted, not done here, so that the window is not destroyed in the middle of the
    // activation change.
    case WM_ACTIVATE:
      // A click outside, or another window coming forward, ends the search.
      if (LOWORD(wparam) == WA_INACTIVE && window == switcher.window) PostMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      if (window == switcher.window) close_switcher();
      return 0;
    // Turning away from the user is positive and moves up: 120 gives -1, -240 gives 2, and less
    // than a notch gives 0.
    case WM_MOUSEWHEEL:
      // One row a notch, as the sidebar scrolls.
      move_switcher_selection(switcher.state, -GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA);
      InvalidateRect(window, nullptr, FALSE);
      announce(false);
      return 0;
    case WM_GETOBJECT: return answer_get_object(window, wparam, lparam, std::make_shared<SwitcherSource>(window));
    case WM_LBUTTONUP: {
      const HitTarget t = hit_test(switcher.regions, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      if (t.kind != HitTarget::Kind::AccountRow) return 0;
      // The region carries an account index, while choose takes a position in the matches: with
      // matches 4 and 1, a click on account 1 chooses position 1.
      for (std::size_t m = 0; m < switcher.state.matches.size(); ++m) {
        if (switcher.state.matches[m] == t.row) {
          choose(m);
          break;
        }
      }
      return 0;
    }
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

// Must run before the first open_quick_switcher, whose window creation fails without the class.
void register_quick_switcher_class(HINSTANCE instance) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = CS_DROPSHADOW;
  c.lpfnWndProc = switcher_proc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = kSwitcherClass;
  RegisterClassExW(&c);
}

void open_quick_switcher(HWND main) {
  if (switcher.window) {
    SetForegroundWindow(switcher.window);
    return;
  }
  {
    auto state = borrow_state();
    if (!state) return;
    // Drops the query, regions and half-typed character of the last popup.
    switcher = Switcher{};
    switcher.state = open_switcher(*state);
  }
  // Being owned by the main window keeps the popup above it, and lets the foreground test for the
  // hot keys still count it as Brivan.
  switcher.window =
      CreateWindowExW(WS_EX_TOOLWINDOW, kSwitcherClass, L"Chuyển tài khoản", WS_POPUP, 0, 0, 10, 10, main, nullptr,
                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(main, GWLP_HINSTANCE)), nullptr);
  if (!switcher.window) return;
  // The 10 by 10 window gets its real size before it is shown.
  if (auto state = borrow_state()) place(switcher.window, *state);
  ShowWindow(switcher.window, SW_SHOW);
  SetForegroundWindow(switcher.window);
  // WM_ACTIVATE is answered without DefWindowProc, which would otherwise set the focus.
  SetFocus(switcher.window);
  announce(false);
}

}  // namespace brivan
