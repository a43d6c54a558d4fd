#pragma once
// A session's processes, read from its job, and their top-level windows.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "zalo/window_search.h"

namespace brivan {

// The ids of the processes in the job (at most 2048); none when it cannot be read.
std::vector<std::uint32_t> job_process_ids(HANDLE job);

std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                   std::optional<WindowId> exclude);

}  // namespace brivan
