#pragma once
// The quick switcher's popup: a search field and the matching accounts over the
// main window. It closes on Escape, on a choice, or when it loses the activation
// (a click outside).
#include <windows.h>

namespace brivan {

void register_quick_switcher_class(HINSTANCE instance);

// Opens the switcher over the main window, or brings it back when it is open.
// Called without the state held.
void open_quick_switcher(HWND main);

}  // namespace brivan
