#pragma once
// The "add account" command.
namespace brivan {

// Asks for a new account through the account dialog, adds it, selects it and
// opens it. Called without the state held: the dialog runs its own loop.
void add_account();

}  // namespace brivan
