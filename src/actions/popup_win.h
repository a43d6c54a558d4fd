#pragma once
// Menus, questions and links, shared by every part that needs one. Each runs a
// modal loop or hands work to the shell, so callers must not hold the state.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "actions/menu_item.h"

namespace brivan {

// The chosen entry's command, or none when the menu was dismissed.
Command popup_menu(HWND owner, const std::vector<MenuItem>& items, int x, int y);

// MessageBoxW with the caption "Brivan"; the id of the button pressed.
int message_box(HWND owner, const std::string& text, UINT type);

// Opens a web address or a settings page with the shell.
void shell_open(HWND owner, const std::string& target);

// Opens the folder in Explorer when it is an existing directory and does nothing
// otherwise: the shell would run a program that bore the folder's name.
void open_folder(HWND owner, const std::filesystem::path& folder);

}  // namespace brivan
