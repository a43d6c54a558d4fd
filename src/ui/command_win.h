#pragma once
// Carries out a command on Windows: the one door through which buttons, menus,
// keys, the tray, the quick switcher and hot keys act.
#include <string>

#include "program/command.h"

namespace brivan {

struct AppState;

// Runs the command for the account (none for a command of the whole program),
// now or, when a handler holds the state, as soon as it lets it go. What opens a
// window of its own (a menu, a dialog, a question, a file picker) or hands work
// to the shell is posted to run from the message loop, without the state held.
void run_command(Command command, const std::string& account_id = {});

// The same with the state the caller holds.
void run_command(AppState& state, Command command, const std::string& account_id);

}  // namespace brivan
