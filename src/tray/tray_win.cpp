#include "tray/tray_win.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "base/wide_win.h"
#include "program/app_messages_win.h"
#include "program/log_win.h"
#include "program/program_icon_win.h"

namespace brivan {
namespace {

NOTIFYICONDATAW icon_data(HWND main_window, UINT flags) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = main_window;
  data.uID = kTrayIconId;
  data.uFlags = flags;
  return data;
}

class SystemTrayShell : public TrayShell {
 public:
  bool notify(DWORD message, NOTIFYICONDATAW& data) override { return Shell_NotifyIconW(message, &data) != FALSE; }
};

}  // namespace

TrayShell& system_tray_shell() {
  static SystemTrayShell shell;
  return shell;
}

void copy_to_buffer(const std::string& text, wchar_t* buffer, std::size_t n) {
  const std::wstring wide = to_wide(text);
  // One unit is kept for the terminator, so n must be at least 1: a 128-unit tooltip takes up to
  // 127 units of text.
  std::size_t units = std::min(wide.size(), n - 1);
  // Never half a character: a cut between the two halves of a surrogate pair
  // would leave a lone half, which the shell draws as a box.
  if (units > 0 && units < wide.size() && IS_HIGH_SURROGATE(wide[units - 1])) --units;
  std::copy_n(wide.begin(), units, buffer);
  buffer[units] = L'\0';
}

void add_tray_icon(TrayArrival& arrival, HWND main_window, TrayTime now, TrayShell& shell) {
  NOTIFYICONDATAW probe = icon_data(main_window, 0);
  // The flag alone is not enough: a restarted Explorer has lost the icon while shown is still
  // true. The empty change then fails and the icon is added again.
  if (arrival.shown && shell.notify(NIM_MODIFY, probe)) return;
  NOTIFYICONDATAW data = icon_data(main_window, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
  data.uCallbackMessage = WM_APP_TRAY;
  data.hIcon = program_icon(GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForWindow(main_window)));
  copy_to_buffer("Brivan", data.szTip, std::size(data.szTip));
  const bool added = shell.notify(NIM_ADD, data);
  if (const auto failure = note_tray_add(arrival, added, now)) log_line(*failure);
  if (!added) return;
  // The shell keeps the version with the icon, so it is set after each successful add, not once
  // per run.
  data.uVersion = NOTIFYICON_VERSION_4;
  shell.notify(NIM_SETVERSION, data);
  // Emptied before showing, so the balloon appears once. The note above has already set shown, so
  // show_balloon sends it instead of parking it again.
  if (const auto waiting = std::exchange(arrival.waiting_balloon, std::nullopt)) {
    show_balloon(arrival, main_window, waiting->first, waiting->second, shell);
  }
}

void delete_tray_icon(HWND main_window) {
  NOTIFYICONDATAW data = icon_data(main_window, 0);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void set_tray_tooltip(HWND main_window, const std::string& text) {
  NOTIFYICONDATAW data = icon_data(main_window, NIF_TIP | NIF_SHOWTIP);
  copy_to_buffer(text, data.szTip, std::size(data.szTip));
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void show_balloon(TrayArrival& arrival, HWND main_window, const std::string& title, const std::string& text,
                  TrayShell& shell) {
  if (!arrival.shown) {
    arrival.waiting_balloon.emplace(title, text);
    return;
  }
  NOTIFYICONDATAW data = icon_data(main_window, NIF_INFO);
  copy_to_buffer(title, data.szInfoTitle, std::size(data.szInfoTitle));
  // An empty text would tell the shell to remove the balloon rather than show one with just a
  // title.
  copy_to_buffer(text.empty() ? " " : text, data.szInfo, std::size(data.szInfo));
  data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON | NIIF_RESPECT_QUIET_TIME;
  data.hBalloonIcon = program_icon(GetSystemMetricsForDpi(SM_CXICON, GetDpiForWindow(main_window)));
  shell.notify(NIM_MODIFY, data);
}

}  // namespace brivan
