#pragma once
// The settings menu, the Windows start-up entry and the Zalo.exe file dialog.
// All run on the UI thread without the state held.
namespace brivan {

void show_settings_menu(int x, int y);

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
