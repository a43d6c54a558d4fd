#pragma once
// The painted surfaces on Windows: the main window's sidebar and top bar, the
// content pane, and what the mouse does over them.
#include <windows.h>

namespace brivan {

struct AppState;

// Paints the sidebar and the top bar; false when the state was busy.
bool paint_main_window(HWND window);

LRESULT CALLBACK pane_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Mouse messages of the main window.
LRESULT on_main_set_cursor(HWND window, WPARAM wparam, LPARAM lparam);
void on_main_mouse_move(HWND window, LPARAM lparam);
void on_main_mouse_leave();
void on_main_button_up(HWND window, bool right, LPARAM lparam);
void on_main_wheel(HWND window, WPARAM wparam, LPARAM lparam);

void hide_tooltip(const AppState& state);

}  // namespace brivan
