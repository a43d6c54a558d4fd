#include "zalo/hosting_win.h"

#include <algorithm>

#include "store/app_messages_win.h"
#include "store/log_win.h"
#include "zalo/window_id_win.h"

namespace brivan {
namespace {

constexpr LONG_PTR kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Only the 32 style bits are ours to change.
LONG_PTR style_bits(std::intptr_t saved) { return static_cast<LONG_PTR>(static_cast<std::uint32_t>(saved)); }

}  // namespace

const char* display_mode_name(bool embedded) { return embedded ? "nhúng" : "gắn kèm"; }

void adopt_window(Session& s, const WindowCandidate& candidate, bool embedded, HWND pane, HWND main, bool selected) {
  HWND window = to_hwnd(candidate.window);
  mark_adopted(s, candidate.window, GetWindowLongPtrW(window, GWL_STYLE), GetWindowLongPtrW(window, GWL_EXSTYLE));
  log_line("Gắn cửa sổ pid=" + std::to_string(s.pid) + " class='" + candidate.window_class + "' title='" +
           candidate.title + "' (" + display_mode_name(embedded) + ")");
  host_window(s, embedded, pane, main);
  if (selected) {
    show_hosted_window(window, embedded, pane, main);
    request_focus(main);
  } else {
    park_hosted_window(window, embedded, pane);
  }
}

void host_window(Session& s, bool embedded, HWND pane, HWND main) {
  HWND window = to_hwnd(s.window);
  if (IsIconic(window) || IsZoomed(window)) ShowWindow(window, SW_RESTORE);
  if (embedded) {
    SetWindowLongPtrW(window, GWL_STYLE, (style_bits(s.saved_style) & ~kFrameStyles) | WS_CHILD | WS_CLIPSIBLINGS);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      style_bits(s.saved_ex_style) & ~(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
    if (!SetParent(window, pane)) {
      log_line("SetParent lỗi " + std::to_string(GetLastError()) + " — hãy thử chế độ cửa sổ gắn kèm");
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 10, 10, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    log_line(std::string("Nhúng xong: parent khớp = ") + (GetParent(window) == pane ? "true" : "false"));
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
      SetWindowLongPtrW(window, GWL_STYLE, style_bits(s.saved_style));
      SetWindowLongPtrW(window, GWL_EXSTYLE, style_bits(s.saved_ex_style));
      SetWindowPos(window, nullptr, 80, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  s.host_mode = HostMode::Unhosted;
}

void show_hosted_window(HWND window, bool embedded, HWND pane, HWND main, bool asynchronously) {
  if (!window) return;
  const UINT async = asynchronously ? SWP_ASYNCWINDOWPOS : 0;
  if (embedded) {
    RECT client{};
    GetClientRect(pane, &client);
    SetWindowPos(window, HWND_TOP, 0, 0, client.right, client.bottom, SWP_SHOWWINDOW | SWP_NOACTIVATE | async);
    return;
  }
  if (IsIconic(main) || !IsWindowVisible(main)) return;
  RECT r{};
  GetWindowRect(pane, &r);
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | async);
}

void park_hosted_window(HWND window, bool embedded, HWND pane, bool asynchronously) {
  if (!window) return;
  if (!embedded) {
    asynchronously ? ShowWindowAsync(window, SW_HIDE) : ShowWindow(window, SW_HIDE);
    return;
  }
  // Kept shown and full-sized, left of the pane's client area where the pane
  // clips it away, so Zalo keeps drawing and its conversation list stays readable.
  RECT client{};
  GetClientRect(pane, &client);
  const int w = std::max<int>(client.right, 400), h = std::max<int>(client.bottom, 300);
  SetWindowPos(window, HWND_BOTTOM, -(w + 200), 0, w, h,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | (asynchronously ? SWP_ASYNCWINDOWPOS : 0));
}

void forget_pending_paint(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_NOINTERNALPAINT | RDW_ALLCHILDREN);
}

bool window_responds(HWND window) {
  if (IsHungAppWindow(window)) return false;
  DWORD_PTR result = 0;
  // Blocking: while it waits, no message sent to Brivan may run a handler that
  // finds the state in use and skips its work.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 250, &result) != 0;
}

void focus_hosted_window(HWND window) {
  if (!window || !IsWindow(window)) return;
  PostMessageW(window, WM_NCACTIVATE, 1, 0);
  PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  SetFocus(window);
}

void unfocus_hosted_window(HWND window) {
  if (!window || !IsWindow(window)) return;
  PostMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
  PostMessageW(window, WM_NCACTIVATE, 0, 0);
}

void request_focus(HWND main_window) {
  if (main_window) PostMessageW(main_window, WM_APP_FOCUS_ZALO, 0, 0);
}

}  // namespace brivan
