#include "zalo/process_pace_win.h"

#include <windows.h>

#include "base/unique_handle_win.h"

namespace brivan {
namespace {

bool pace_process(HANDLE process, bool background) {
  // In front, the control mask is kept and the state cleared: efficiency mode
  // is asked off, rather than left to Windows' own guess.
  PROCESS_POWER_THROTTLING_STATE throttling{};
  throttling.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  throttling.ControlMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
  throttling.StateMask = background ? PROCESS_POWER_THROTTLING_EXECUTION_SPEED : 0;
  MEMORY_PRIORITY_INFORMATION memory{static_cast<ULONG>(background ? MEMORY_PRIORITY_LOW : MEMORY_PRIORITY_NORMAL)};
  // Each is tried whatever became of the others.
  const bool speed = SetProcessInformation(process, ProcessPowerThrottling, &throttling, sizeof throttling);
  const bool priority = SetPriorityClass(process, background ? BELOW_NORMAL_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
  const bool kept = SetProcessInformation(process, ProcessMemoryPriority, &memory, sizeof memory);
  return speed && priority && kept;
}

}  // namespace

bool pace_processes(const std::vector<std::uint32_t>& pids, bool background) {
  bool all = true;
  for (const std::uint32_t pid : pids) {
    const unique_handle process(OpenProcess(PROCESS_SET_INFORMATION, FALSE, pid));
    // One that ended meanwhile is no refusal.
    if (!process) continue;
    all = pace_process(process.get(), background) && all;
  }
  return all;
}

}  // namespace brivan
