#pragma once
// Keys: the account shortcuts, held as hot keys while Brivan is in front (so
// that they work inside the embedded Zalo window, whose keys go to Zalo's own
// thread), and the sidebar's keys while the main window has the focus.
#include <windows.h>

namespace brivan {

struct AppState;

// Registers the shortcuts while Brivan is the foreground window and takes input
// (no dialog or message box of its own is open), and releases them otherwise,
// so that they never act for another program.
// A key another program holds is logged when it is first refused, and listed in
// "Phím tắt…".
void hold_shortcut_keys(AppState& state);
// Holds or releases the shortcuts at every change of the foreground window, the
// moment it happens.
void follow_foreground(AppState& state);
void release_shortcut_keys(AppState& state);

// WM_HOTKEY: the shortcut with that id.
void on_hot_key(WPARAM id);

// WM_KEYDOWN of the main window; false for keys that are not the sidebar's.
// Escape gives up a row being dragged.
bool on_sidebar_key(HWND main, WPARAM key);
// WM_CONTEXTMENU from the keyboard (the menu key, Shift+F10): the selected
// account's menu beside its row.
void on_keyboard_context_menu(HWND main);

}  // namespace brivan
