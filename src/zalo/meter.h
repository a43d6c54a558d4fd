#pragma once
// What one account's Zalo costs the machine: the memory its processes hold and
// the share of the processors they used between two samples of its job.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brivan {

using MonotonicTime = std::chrono::steady_clock::time_point;

// One reading of a job: its processes' private bytes, added up, and the
// processor time (user and kernel, in 100 ns units) the job has used so far.
struct JobSample {
  std::uint64_t memory_bytes = 0;
  std::uint64_t cpu_time_100ns = 0;
};

// A job's reading from its accounting (user and kernel time of every process it
// ever held) and the commit charge of each process still in it; a process that
// could not be read (it just ended) adds nothing.
JobSample job_sample(std::uint64_t user_100ns, std::uint64_t kernel_100ns,
                     const std::vector<std::optional<std::uint64_t>>& commits);

inline constexpr std::chrono::seconds kMeterPeriod{2};
// Above this for kHeavyAfter, an account is pointed out as using much memory.
inline constexpr std::uint64_t kHeavyMemoryBytes = 1536ull << 20;
inline constexpr std::chrono::minutes kHeavyAfter{10};

struct Meter {
  std::optional<JobSample> last;
  MonotonicTime last_at;
  // Known from the second sample on.
  std::optional<unsigned> cpu_percent;
  // Since when every sample has been above kHeavyMemoryBytes.
  std::optional<MonotonicTime> heavy_since;
  bool heavy = false;
};

// The share of the whole machine (all `processors`) that `cpu_100ns` of
// processor time over `wall` is, in whole percent, at most 100.
unsigned cpu_share_percent(std::uint64_t cpu_100ns, std::chrono::nanoseconds wall, unsigned processors);

void record_sample(Meter& meter, const JobSample& sample, MonotonicTime now, unsigned processors);

// "412 MB", "1,2 GB": whole megabytes below a thousand, then gigabytes with one
// decimal after a comma, as Vietnamese writes numbers.
std::string memory_text(std::uint64_t bytes);

// "412 MB · 3 % CPU"; only the memory until the processor share is known, and
// nothing before the first sample.
std::string meter_text(const Meter& meter);

}  // namespace brivan
