#pragma once
// How an account's Zalo processes run while the account is out of sight:
// Windows' efficiency mode (slower, on the efficient cores), below-normal
// priority and low memory priority, so that the account in front gets the
// processor and keeps its memory in RAM; and the usual again once in front.
#include <cstdint>
#include <vector>

namespace brivan {

// False when Windows refused any of it for any of the processes.
bool pace_processes(const std::vector<std::uint32_t>& pids, bool background);

}  // namespace brivan
