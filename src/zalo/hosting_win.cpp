#include "zalo/hosting_win.h"

#include <algorithm>
#include <set>

#include "program/log_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"

namespace brivan {
namespace {

constexpr LONG_PTR kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Only the 32 style bits are ours to change.
LONG_PTR style_bits(std::intptr_t saved) { return static_cast<LONG_PTR>(static_cast<std::uint32_t>(saved)); }

constexpr wchar_t kHostClass[] = L"BrivanHost";

// A plain child of the pane at the pane's size. It paints nothing: the Zalo
// window inside always covers it. It does not clip its child, so that a window
// placed or repainted at once (the main window sized, a host shown) has Windows
// stop at the host, not send the Zalo window inside its frame to draw and wait
// for a Zalo that is busy; Zalo draws what is due when it paints by itself.
HWND create_host(HWND pane) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  RECT client{};
  GetClientRect(pane, &client);
  return CreateWindowExW(0, kHostClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, client.right, client.bottom, pane,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

HostHandle make_host_handle(HWND host) {
  return HostHandle(host, [](void* h) {
    if (h) DestroyWindow(static_cast<HWND>(h));
  });
}

// Whether the window itself is shown, whether or not its parent is: the host of
// a window that stopped answering is hidden, the main window in the tray is.
bool shown_itself(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Whether the window is shown at this rectangle of its parent's client area (or
// of the screen, for a top-level window) already. Reading it asks nothing of the
// window's thread.
bool already_at(HWND window, int x, int y, int w, int h) {
  if (!shown_itself(window)) return false;
  RECT r{};
  GetWindowRect(window, &r);
  if (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow()) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return r.left == x && r.top == y && r.right - r.left == w && r.bottom - r.top == h;
}

// Joins or parts our input queue and the window's thread's. A failure to join
// is logged once per window: the keys would not reach that Zalo.
void join_input(HWND window, bool join) {
  static thread_local std::set<HWND> failed;
  if (AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(window, nullptr), join) || !join) return;
  const DWORD error = GetLastError();
  if (failed.insert(window).second) log_line("AttachThreadInput lỗi " + std::to_string(error));
}

// Places the embedded window's host in the pane's coordinates and the window to
// fill it; a window left without a host (its creation failed) is placed itself.
// What is already in place is not moved: moving a Zalo window, or the host it
// shows in (which repaints it), waits for its thread. A synchronous move is made
// only if that thread answers at this moment; false when it did not, and
// nothing moved.
bool place_embedded(HWND window, HWND insert_after, int x, int y, int w, int h, UINT async) {
  HWND host = host_of(window);
  const bool host_in_place = !host || already_at(host, x, y, w, h);
  const bool window_in_place = host ? already_at(window, 0, 0, w, h) : already_at(window, x, y, w, h);
  if (host_in_place && window_in_place) return true;
  if (!async && !answers_now(window)) return false;
  if (!host) {
    SetWindowPos(window, insert_after, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE | async);
    return true;
  }
  // Shown again after it stopped answering, the window shares our input queue
  // again, as a child window of another thread does, so the keys reach it. Only
  // then: joining a queue drops our own focus, capture and menu state, and a
  // host is also unseen while the main window is hidden in the tray.
  if (!shown_itself(host)) join_input(window, true);
  if (!host_in_place) SetWindowPos(host, insert_after, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!window_in_place)
    SetWindowPos(window, nullptr, 0, 0, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | async);
  return true;
}

// A rectangle on the screen in the workspace coordinates a window's normal
// placement is kept in (they start at the work area's corner, beside a taskbar
// on the left or at the top).
RECT workspace_rect(RECT r) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor)) {
    OffsetRect(&r, monitor.rcMonitor.left - monitor.rcWork.left, monitor.rcMonitor.top - monitor.rcWork.top);
  }
  return r;
}

}  // namespace

void restore_hosted_window(HWND window, bool embedded, HWND pane) {
  if (!IsIconic(window) && !IsZoomed(window)) return;
  if (embedded) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return;
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(window, &placement)) {
    RECT over_pane{};
    GetWindowRect(pane, &over_pane);
    placement.flags = 0;
    placement.rcNormalPosition = workspace_rect(over_pane);
    SetWindowPlacement(window, &placement);
  }
  // Shown, the selected account's attached window takes the keyboard when Brivan
  // has it, and only then: a restore that does not activate would hand the
  // foreground to the desktop under Wine.
  DWORD front_process = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &front_process);
  ShowWindow(window, front_process == GetCurrentProcessId() ? SW_RESTORE : SW_SHOWNOACTIVATE);
}

HWND host_of(HWND window) {
  HWND parent = GetParent(window);
  wchar_t name[32] = {};
  return parent && GetClassNameW(parent, name, 32) && wcscmp(name, kHostClass) == 0 ? parent : nullptr;
}

void hide_host(HWND window) {
  HWND host = host_of(window);
  if (!host || !shown_itself(host)) return;
  // The embedded window shares our input queue; while it holds the focus, hiding
  // its host takes the focus from it, which waits for its thread. Apart, it
  // keeps its own focus and nothing of ours waits for it.
  join_input(window, false);
  ShowWindow(host, SW_HIDE);
}

const char* display_mode_name(bool embedded) { return embedded ? "nhúng" : "gắn kèm"; }

void adopt_window(Session& s, const WindowCandidate& candidate, bool embedded, HWND pane, HWND main, bool selected) {
  HWND window = to_hwnd(candidate.window);
  mark_adopted(s, candidate.window, GetWindowLongPtrW(window, GWL_STYLE), GetWindowLongPtrW(window, GWL_EXSTYLE));
  log_line("Gắn cửa sổ pid=" + std::to_string(s.pid) + " class='" + candidate.window_class + "' title='" +
           candidate.title + "' (" + display_mode_name(embedded) + ")");
  host_window(s, embedded, pane, main);
  // One busy since it answered is placed once it answers again.
  s.placement_skipped =
      selected ? !show_hosted_window(window, embedded, pane, main) : !park_hosted_window(window, embedded, pane);
}

void host_window(Session& s, bool embedded, HWND pane, HWND main) {
  HWND window = to_hwnd(s.window);
  if (embedded) {
    HWND host = create_host(pane);
    s.host = make_host_handle(host);
    SetWindowLongPtrW(window, GWL_STYLE, (style_bits(s.saved_style) & ~kFrameStyles) | WS_CHILD | WS_CLIPSIBLINGS);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      style_bits(s.saved_ex_style) & ~(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
    if (!host || !SetParent(window, host)) {
      log_line("SetParent lỗi " + std::to_string(GetLastError()) + " — hãy thử chế độ cửa sổ gắn kèm");
    }
    // Inside the host, still hidden: a Zalo that started minimised comes back to
    // its normal size where nobody sees it. Disabled meanwhile, since a window
    // restored from minimised takes the keyboard focus: taking it waits for the
    // Zalo that holds it now, however busy.
    if (IsIconic(window) || IsZoomed(window)) {
      const bool was_disabled = EnableWindow(window, FALSE);
      restore_hosted_window(window, true, pane);
      if (!was_disabled) EnableWindow(window, TRUE);
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 10, 10, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    log_line(std::string("Nhúng xong: parent khớp = ") + (host && GetParent(window) == host ? "true" : "false"));
    s.host_mode = HostMode::Embedded;
  } else {
    SetWindowLongPtrW(window, GWL_EXSTYLE, style_bits(s.saved_ex_style) & ~WS_EX_APPWINDOW);
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
    s.host_mode = HostMode::Attached;
  }
}

void release_window(Session& s) {
  HWND window = to_hwnd(s.window);
  if (window && IsWindow(window)) {
    if (s.host_mode == HostMode::Attached) {
      SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
      SetWindowLongPtrW(window, GWL_EXSTYLE, style_bits(s.saved_ex_style));
    } else if (s.host_mode == HostMode::Embedded) {
      SetParent(window, nullptr);
      // Hosting brought a minimised or maximised window to its normal size.
      SetWindowLongPtrW(window, GWL_STYLE, style_bits(s.saved_style) & ~(WS_MINIMIZE | WS_MAXIMIZE));
      SetWindowLongPtrW(window, GWL_EXSTYLE, style_bits(s.saved_ex_style));
      SetWindowPos(window, nullptr, 80, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  s.host.reset();
  s.host_mode = HostMode::Unhosted;
}

bool show_hosted_window(HWND window, bool embedded, HWND pane, HWND main, bool asynchronously) {
  if (!window) return true;
  const UINT async = asynchronously ? SWP_ASYNCWINDOWPOS : 0;
  // Restoring and moving wait for the window's thread: only when it answers now
  // (an asynchronous call never restores).
  if (embedded) {
    if (!asynchronously && (IsIconic(window) || IsZoomed(window))) {
      if (!answers_now(window)) return false;
      restore_hosted_window(window, true, pane);
    }
    RECT client{};
    GetClientRect(pane, &client);
    return place_embedded(window, HWND_TOP, 0, 0, client.right, client.bottom, async);
  }
  if (IsIconic(main) || !IsWindowVisible(main)) return true;
  RECT r{};
  GetWindowRect(pane, &r);
  if (already_at(window, r.left, r.top, r.right - r.left, r.bottom - r.top)) return true;
  if (!asynchronously) {
    if (!answers_now(window)) return false;
    restore_hosted_window(window, false, pane);
  }
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | async);
  return true;
}

bool park_hosted_window(HWND window, bool embedded, HWND pane, bool asynchronously) {
  if (!window) return true;
  if (!embedded) {
    if (!IsWindowVisible(window)) return true;
    if (!asynchronously && !answers_now(window)) return false;
    asynchronously ? ShowWindowAsync(window, SW_HIDE) : ShowWindow(window, SW_HIDE);
    return true;
  }
  // Kept shown and full-sized, left of the pane's client area where the pane
  // clips it away, so Zalo keeps drawing and its conversation list stays readable.
  RECT client{};
  GetClientRect(pane, &client);
  const int w = std::max<int>(client.right, 400), h = std::max<int>(client.bottom, 300);
  return place_embedded(window, HWND_BOTTOM, -(w + 200), 0, w, h, asynchronously ? SWP_ASYNCWINDOWPOS : 0);
}

HWND embedded_window_in_view(HWND pane) {
  RECT client{};
  GetClientRect(pane, &client);
  const POINT middle{client.right / 2, client.bottom / 2};
  HWND host = ChildWindowFromPointEx(pane, middle, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  return host && host != pane && host_of(GetWindow(host, GW_CHILD)) == host ? GetWindow(host, GW_CHILD) : nullptr;
}

HWND set_aside_if_silent(HWND pane) {
  HWND window = embedded_window_in_view(pane);
  if (!window || answers_now(window)) return nullptr;
  hide_host(window);
  return window;
}

void focus_hosted_window(HWND window, bool embedded) {
  if (!window || !IsWindow(window)) return;
  if (embedded) {
    SetFocus(window);
    return;
  }
  // Only from Brivan's own front, the main window or another attached Zalo: a
  // foreground that is nobody's is an activation on its way, which a second
  // one would only cross.
  HWND owner = GetWindow(window, GW_OWNER);
  HWND front = GetForegroundWindow();
  if (front && front != window && (front == owner || GetWindow(front, GW_OWNER) == owner)) SetForegroundWindow(window);
}

}  // namespace brivan
