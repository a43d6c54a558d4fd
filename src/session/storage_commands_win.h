#pragma once
// What the UI thread does with the accounts' folders: clearing an account's
// caches (its Zalo stopped for it and opened again after), and taking in what
// the storage thread found.
#include <windows.h>

#include <string>

#include "state/move_steps.h"

namespace brivan {

struct AppState;

// After the user agreed: a running Zalo is told to end and the caches are
// cleared once it is gone, then it opens again; a stopped account's are cleared at once.
void clear_account_cache(AppState& state, const std::string& account_id);

// The move of the accounts' folders takes the next step after what happened
// (state/move_steps decides it); the one place it is carried out.
void drive_move(AppState& state, MoveEvent event);

// At start, before anything opens: a move of the accounts' folders that a
// crash or a power cut interrupted is finished (its copy was whole) or undone.
void finish_interrupted_move(AppState& state);

// WM_APP_STORAGE: the folders' sizes and the free space are kept (the user told
// when the drive runs low), a clearing is reported, and its Zalo opened again.
LRESULT on_storage_results();

}  // namespace brivan
