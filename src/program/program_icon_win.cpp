/*
 * Hands out icon handles from a map that keeps owning them.
 */
#include "program/program_icon_win.h"

#include <map>

#include "base/unique_handle_win.h"

namespace brivan {

HICON program_icon(int side) {
  static std::map<int, unique_hicon> loaded;
  unique_hicon& icon = loaded[side];
  // A failed load stays null, so the next call retries.
  if (!icon) {
    icon.reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_DEFAULTCOLOR)));
  }
  return icon.get();
}

}  // namespace brivan
