#include "zalo/meter.h"

#include <algorithm>

namespace brivan {

JobSample job_sample(std::uint64_t user_100ns, std::uint64_t kernel_100ns,
                     const std::vector<std::optional<std::uint64_t>>& commits) {
  JobSample sample;
  sample.cpu_time_100ns = user_100ns + kernel_100ns;
  for (const auto& commit : commits) sample.memory_bytes += commit.value_or(0);
  return sample;
}

unsigned cpu_share_percent(std::uint64_t cpu_100ns, std::chrono::nanoseconds wall, unsigned processors) {
  if (wall.count() <= 0 || processors == 0) return 0;
  // Processor time in ns over the capacity of every processor in the same span.
  const long double share =
      static_cast<long double>(cpu_100ns) * 100.0L / (static_cast<long double>(wall.count()) * processors);
  return static_cast<unsigned>(std::min(100.0L, share * 100.0L + 0.5L));
}

void record_sample(Meter& meter, const JobSample& sample, MonotonicTime now, unsigned processors) {
  if (meter.last) {
    // The job's total only grows; a smaller one means a misread, not negative use.
    const std::uint64_t used =
        sample.cpu_time_100ns > meter.last->cpu_time_100ns ? sample.cpu_time_100ns - meter.last->cpu_time_100ns : 0;
    meter.cpu_percent = cpu_share_percent(used, now - meter.last_at, processors);
  }
  meter.last = sample;
  meter.last_at = now;
  if (sample.memory_bytes > kHeavyMemoryBytes) {
    if (!meter.heavy_since) meter.heavy_since = now;
    meter.heavy = now - *meter.heavy_since >= kHeavyAfter;
  } else {
    meter.heavy_since.reset();
    meter.heavy = false;
  }
}

std::string memory_text(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = 1ull << 20;
  const std::uint64_t mb = bytes / kMiB + (bytes % kMiB >= kMiB / 2);
  if (mb < 1000) return std::to_string(mb) + " MB";
  // Tenths of a gigabyte, rounded half up, from whole megabytes (no overflow).
  const std::uint64_t tenths = ((bytes >> 20) * 10 + 512) / 1024;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " GB";
}

std::string meter_text(const Meter& meter) {
  if (!meter.last) return "";
  std::string text = memory_text(meter.last->memory_bytes);
  if (meter.cpu_percent) text += " · " + std::to_string(*meter.cpu_percent) + " % CPU";
  return text;
}

}  // namespace brivan
