#pragma once
// The settings menu, the Windows start-up entry, the Zalo.exe file dialog, and
// the program's commands that show a text or open a page or a folder. All run on
// the UI thread without the state held.
#include <windows.h>

#include "program/command.h"

namespace brivan {

// Shows the menu at the screen point; the entry the user chose, or none.
Command settings_menu(int x, int y);

// The program's commands that open a window of their own or hand work to the
// shell, over the main window.
void toggle_startup_entry();
// Tells how to turn Zalo's own notifications off, then opens Windows' page for it.
void show_duplicate_notification_hint();
void show_shortcuts();
void open_data_folder();
void show_licence();
void show_about();
// A web page in the user's browser.
void open_page(const char* address);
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
