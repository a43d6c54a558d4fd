#pragma once
// The right-click menu of an account row and the account commands that open a
// window of their own. All run on the UI thread without the state held.
#include <cstddef>
#include <optional>
#include <string>

#include "program/command.h"

namespace brivan {

struct ChosenCommand {
  Command command;
  std::string account_id;
};

// Shows the menu for the account at `index` at the screen point; the entry the
// user chose, for the account the menu was opened for.
std::optional<ChosenCommand> account_menu(std::size_t index, int x, int y);

// Asks for a new name and colour and keeps them.
void rename_account(const std::string& id);
void open_account_folder(const std::string& id);
// Asks first, saying what it frees and keeps; on yes, clears the account's caches.
void confirm_and_clear_cache(const std::string& id);
// Asks first; on yes, deletes the account.
void confirm_and_delete(const std::string& id);

}  // namespace brivan
