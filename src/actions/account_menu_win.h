#pragma once
// The right-click menu of an account row and the commands behind it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace brivan {

struct AppState;

// Shows the menu for the account at `index` at the screen point and runs the
// chosen command. Called without the state held.
void account_menu(std::size_t index, int x, int y);

// One of the menu's commands (AccountCommand) for the account at `index`, as the
// keyboard asks for it. Called without the state held.
void account_command(std::size_t index, std::uint32_t command);

// Everything after the user confirmed the deletion: the session ends, the
// account's folder goes (only when the account has a folder of its own), then
// its picture and its configuration entry; the selection moves on.
void delete_account(AppState& state, const std::string& id);

}  // namespace brivan
