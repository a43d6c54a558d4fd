#pragma once
// The settings menu, the Windows start-up entry, the Zalo.exe file dialog, and
// the program's commands that show a text or open a page or a folder. All run on
// the UI thread without the state held.
#include <windows.h>

#include "store/command.h"

namespace brivan {

// Shows the menu at the screen point; the entry the user chose, or none.
Command settings_menu(int x, int y);

// One of the program's commands that opens a window of its own or hands work to
// the shell: the start-up entry, the texts, the data folder, the web pages, the
// Zalo.exe dialog. Other commands do nothing here.
void run_program_command(HWND main, Command command);

// Asks for Zalo.exe and, when one is chosen, keeps it as the configured path.
void choose_zalo_exe();

// The "Brivan" value under the current user's Run key: Windows starts the
// program with it at logon, hidden in the tray.
bool startup_entry_present();
void write_startup_entry();
void delete_startup_entry();
// Deletes the value only when it starts this very program: another copy's entry,
// or one the user changed, is left alone.
void forget_own_startup_entry();

}  // namespace brivan
