#pragma once
// What each command is, in one table: its name where menus show it, whether it
// is for one account or for Brivan as a whole, and when it runs. Menus take
// their entries' names from it and the dispatcher its rules, so adding a
// command is one row here and its meaning in one place.
#include <string>

#include "program/command.h"

namespace brivan {

enum class CommandRuns {
  // With the state, at once or, while a handler holds it, as soon as it is free.
  Now,
  // From the message loop without the state held: it opens a window of its own
  // (a menu, a dialog, a question, a file picker), which runs its own loop, or
  // hands work to the shell.
  Posted,
};

struct CommandInfo {
  Command command;
  // As menus show it; empty for a command no menu names, or one whose name
  // changes (the quiet hours say when they are).
  std::string label;
  // For one account, which it names by its id; else for Brivan as a whole.
  bool for_account;
  CommandRuns runs;
};

const CommandInfo& command_info(Command command);

// A command for one account, which names it by its id.
inline bool is_account_command(Command command) { return command_info(command).for_account; }

}  // namespace brivan
