#include "process_memory_win.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <sstream>
#include <vector>

#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan::test {
namespace {

// A "Name:   1234 kB" line of /proc/…/status, in megabytes.
double status_mb(const std::string& status, const std::string& name) {
  const auto at = status.find(name + ":");
  if (at == std::string::npos) return 0;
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

double private_mb_of_all(const std::string& exe_name) {
  double total = 0;
  const std::vector<std::string> statuses = linux_proc_files(exe_name, "status");
  for (const std::string& status : statuses) total += status_mb(status, "RssAnon");
  if (!statuses.empty()) return total;
  const unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (from_wide(entry.szExeFile) != exe_name) continue;
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    if (process) total += memory_of(exe_name, process.get()).private_mb;
  }
  return total;
}

}  // namespace brivan::test
