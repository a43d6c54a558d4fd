/*
 * Reads the Linux status file found by program name if there is one, and otherwise asks Windows
 * through the process handle; both ways give units of 1024 * 1024 bytes.
 */
#include "process_memory_win.h"

#include <psapi.h>

#include <sstream>

#include "harness/harness_win.h"

namespace brivan::test {
namespace {

// A "Name:   1234 kB" line of /proc/…/status, in megabytes.
double status_mb(const std::string& status, const std::string& name) {
  const auto at = status.find(name + ":");
  if (at == std::string::npos) return 0;
  // Skips the name and its colon; "VmRSS:   2048 kB" leaves 2048, so 2 is returned.
  std::istringstream value(status.substr(at + name.size() + 1));
  double kb = 0;
  value >> kb;
  return kb / 1024;
}

}  // namespace

Memory memory_of(const std::string& exe_name, HANDLE process) {
  if (const auto status = linux_proc_file(exe_name, "status")) {
    return {status_mb(*status, "RssAnon"), status_mb(*status, "VmRSS")};
  }
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return {counters.PrivateUsage / 1048576.0, counters.WorkingSetSize / 1048576.0};
}

}  // namespace brivan::test
