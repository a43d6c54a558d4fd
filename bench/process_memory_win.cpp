/*
 * Reads memory and processor time of processes found by executable name. Each public function
 * tries the Linux /proc text first and parses it; when there is none it falls back to the Windows
 * counters, and the totals then walk a snapshot of running processes. Nothing is kept between
 * calls, and an absent field or a process that cannot be opened adds 0.
 */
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
  // 307200 kB gives 300.
  return kb / 1024;
}

// utime and stime of a /proc/…/stat line, in milliseconds (the fields after
// the name, which may hold spaces, counted from its closing parenthesis).
double stat_cpu_ms(const std::string& stat) {
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  double ticks = 0;
  // The first field after the parenthesis is number 3, so 14 and 15 are the two times: 250 and 50
  // ticks give 3000 ms.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks * 1000.0 / 100.0;  // USER_HZ
}

// A FILETIME counts 100 ns units, 10,000 to the millisecond; the high half weighs 2^32.
double filetime_ms(FILETIME t) {
  return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 10'000.0;
}

// Every process that runs `exe_name`, opened for queries.
template <class Each>
void each_process(const std::string& exe_name, Each each) {
  const unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (from_wide(entry.szExeFile) != exe_name) continue;
    // The handle lasts for one iteration, so `each` must not keep it.
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    if (process) each(process.get());
  }
}

}  // namespace

Memory memory_of(const std::string& exe_name, HANDLE process) {
  if (const auto status = linux_proc_file(exe_name, "status")) {
    return {status_mb(*status, "RssAnon"), status_mb(*status, "VmRSS")};
  }
  // Zeroed first, so a failed query reads as 0 MB.
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return {counters.PrivateUsage / 1048576.0, counters.WorkingSetSize / 1048576.0};
}

double private_mb_of_all(const std::string& exe_name) {
  double total = 0;
  const std::vector<std::string> statuses = linux_proc_files(exe_name, "status");
  for (const std::string& status : statuses) total += status_mb(status, "RssAnon");
  // Tests the files, not the total, since a sum of 0 can be a real reading.
  if (!statuses.empty()) return total;
  each_process(exe_name, [&](HANDLE process) { total += memory_of(exe_name, process).private_mb; });
  return total;
}

// Only processes present now count, so a difference of two readings needs the same processes alive
// at both.
double cpu_ms_of_all(const std::string& exe_name) {
  double total = 0;
  const std::vector<std::string> stats = linux_proc_files(exe_name, "stat");
  for (const std::string& stat : stats) total += stat_cpu_ms(stat);
  if (!stats.empty()) return total;
  each_process(exe_name, [&](HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) total += filetime_ms(kernel) + filetime_ms(user);
  });
  return total;
}

}  // namespace brivan::test
