#include "zalo/job_meter_win.h"

#include <psapi.h>

#include "base/unique_handle_win.h"

namespace brivan {

std::optional<JobSample> sample_job(HANDLE job, const std::vector<std::uint32_t>& pids) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!job ||
      !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr)) {
    return std::nullopt;
  }
  // The job counts the time of processes that have already ended too, so the
  // share between two samples includes a helper that lived only between them.
  std::vector<std::optional<std::uint64_t>> commits;
  for (const std::uint32_t pid : pids) {
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // PagefileUsage is the commit charge: the process's private bytes (what
    // Task Manager calls "Commit size").
    const bool read = process && GetProcessMemoryInfo(process.get(), &counters, sizeof counters);
    commits.push_back(read ? std::optional<std::uint64_t>(counters.PagefileUsage) : std::nullopt);
  }
  return job_sample(static_cast<std::uint64_t>(accounting.TotalUserTime.QuadPart),
                    static_cast<std::uint64_t>(accounting.TotalKernelTime.QuadPart), commits);
}

unsigned processor_count() {
  const DWORD n = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return n ? n : 1;
}

}  // namespace brivan
