#pragma once
// Dragging a sidebar row to another place: the mouse capture, the scrolling
// timer, and saving the new order.
#include <windows.h>

namespace brivan {

// WM_LBUTTONDOWN of the main window: a press on a row may become a drag.
void on_main_button_down(HWND window, LPARAM lparam);
// WM_MOUSEMOVE: true when a press or drag took the move.
bool on_drag_mouse_move(HWND window, LPARAM lparam);
// WM_LBUTTONUP: true when it ended a drag, which is then no click.
bool on_drag_button_up(HWND window);
// DRAG_SCROLL_TIMER.
void on_drag_scroll_timer();
// Escape or a lost capture: the rows stay where they were. True when a drag ended.
bool cancel_drag(HWND window);

}  // namespace brivan
