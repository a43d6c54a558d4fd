#pragma once
// Windows are WindowId values in portable code and HWNDs at the Win32 boundary.
#include <windows.h>

#include "zalo/window_search.h"

namespace brivan {

inline HWND to_hwnd(WindowId w) { return reinterpret_cast<HWND>(w); }
inline WindowId to_window_id(HWND w) { return reinterpret_cast<WindowId>(w); }

}  // namespace brivan
