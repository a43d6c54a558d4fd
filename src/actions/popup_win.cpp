#include "actions/popup_win.h"

#include <shellapi.h>

#include "base/wide_win.h"
#include "program/log_win.h"

namespace brivan {

namespace {

// A popup menu of the items; a submenu belongs to its parent, which destroys it.
HMENU build_menu(const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const MenuItem& item : items) {
    if (item.command == Command::None) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (item.checked) flags |= MF_CHECKED;
    if (!item.enabled) flags |= MF_GRAYED;
    UINT_PTR id = static_cast<UINT_PTR>(item.command);
    if (!item.submenu.empty()) {
      HMENU submenu = build_menu(item.submenu);
      if (!submenu) continue;
      flags |= MF_POPUP;
      id = reinterpret_cast<UINT_PTR>(submenu);
    }
    AppendMenuW(menu, flags, id, to_wide(item.label).c_str());
  }
  return menu;
}

}  // namespace

Command popup_menu(HWND owner, const std::vector<MenuItem>& items, int x, int y) {
  HMENU menu = build_menu(items);
  if (!menu) return Command::None;
  // Without this the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  const auto chosen =
      static_cast<Command>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen;
}

int message_box(HWND owner, const std::string& text, UINT type) {
  return MessageBoxW(owner, to_wide(text).c_str(), L"Brivan", type);
}

void shell_open(HWND owner, const std::string& target) {
  // The log says what the user asked to open: a page that never appears is then
  // a matter of the browser or the address, not of the menu.
  log_line("Mở " + target);
  ShellExecuteW(owner, L"open", to_wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void open_folder(HWND owner, const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  log_line("Mở thư mục " + from_wide(folder.wstring()));
  ShellExecuteW(owner, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace brivan
