#pragma once
// The one icon in the notification area: its tooltip and its balloons.
#include <windows.h>

#include <string>

namespace brivan {

void add_tray_icon(HWND main_window);
void delete_tray_icon(HWND main_window);
void set_tray_tooltip(HWND main_window, const std::string& text);
// A balloon with the program's large icon; an empty text becomes one space.
void show_balloon(HWND main_window, const std::string& title, const std::string& text);

// Copies UTF-8 text into a fixed UTF-16 buffer of n units, cut at a unit boundary
// and always terminated.
void copy_to_buffer(const std::string& text, wchar_t* buffer, std::size_t n);

}  // namespace brivan
