#pragma once
// Reading a Zalo's job for the meter: one accounting query and the commit
// charge of each of the job's processes, whose list the caller has read already.
// No window is touched.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "zalo/meter.h"

namespace brivan {

std::optional<JobSample> sample_job(HANDLE job, const std::vector<std::uint32_t>& pids);

// Logical processors in every group: what the job's processor time is shared by.
unsigned processor_count();

}  // namespace brivan
