#pragma once
// The accounts' folders moving to another place, one step at a time. What
// happens (every Zalo gone, the copy over, config.json written or not, the
// unused copy emptied) is an event; advance_move decides what the move does
// next, and the Windows side carries that out in one place.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "state/app_core.h"

namespace brivan {

struct MoveEvent {
  enum class Kind {
    Looked,         // the progress window looked again, as it does every 100 ms
    Copied,         // the copy is over: whole and verified, cancelled, or failed
    ConfigWritten,  // config.json was written naming the new place, or could not be
    Emptied,        // a copy no longer in use was emptied
  };
  explicit MoveEvent(Kind k) : kind(k) {}
  Kind kind;
  bool cancelled = false;      // Copied
  std::string error;           // Copied: why it failed; empty when whole and verified
  bool written = false;        // ConfigWritten
  std::string emptied;         // Emptied: the folder
  std::size_t files_left = 0;  // Emptied: what could not be deleted
};

struct MoveActions {
  // Every Zalo is gone: the copy starts.
  bool start_copy = false;
  // config.json now names the new place: it is written at once, and the
  // outcome comes back as ConfigWritten.
  bool write_config = false;
  // config.json names the new place: the accounts' folders are there from now on.
  bool use_new_place = false;
  // The copy no longer in use, to be emptied; `switched`: the move went through,
  // as the journal is to say while the old copy goes.
  std::optional<std::string> empty;
  bool switched = false;
  std::vector<std::string> log;
};

MoveActions advance_move(AppCore& core, const MoveEvent& event);

}  // namespace brivan
