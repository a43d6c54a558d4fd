#pragma once
// The one icon in the notification area: its tooltip and its balloons.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "tray/tray_arrival.h"

namespace brivan {

// The icon's id, which version 4 of the protocol sends back with every callback.
inline constexpr UINT kTrayIconId = 1;

// The shell's notification area, as Shell_NotifyIconW reaches it; tests pass one
// that refuses.
class TrayShell {
 public:
  virtual ~TrayShell() = default;
  virtual bool notify(DWORD message, NOTIFYICONDATAW& data) = 0;
};
TrayShell& system_tray_shell();

// Adds the icon when it is missing (a shell that has it answers a change of
// nothing), notes the result, logs a first failure and shows the balloon that
// waited for the icon.
void add_tray_icon(TrayArrival& arrival, HWND main_window, TrayTime now, TrayShell& shell = system_tray_shell());
void delete_tray_icon(HWND main_window);
void set_tray_tooltip(HWND main_window, const std::string& text);
// A balloon with the program's large icon; an empty text becomes one space.
// While the icon is missing, the balloon waits for it.
void show_balloon(TrayArrival& arrival, HWND main_window, const std::string& title, const std::string& text,
                  TrayShell& shell = system_tray_shell());

// Copies UTF-8 text into a fixed UTF-16 buffer of n units, cut at a unit boundary
// and always terminated.
void copy_to_buffer(const std::string& text, wchar_t* buffer, std::size_t n);

}  // namespace brivan
