#pragma once
// Brivan's own icon, from the icon group in its resources.
#include <windows.h>

namespace brivan {

// The image of the icon group made for `side` × `side` pixels (16 for a small
// icon at 96 DPI, 32 for a large one), loaded once per size and kept for the
// whole run: a tray program shows it in every balloon for weeks. UI thread only.
HICON program_icon(int side);

}  // namespace brivan
