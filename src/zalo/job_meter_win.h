#pragma once
// Reading a Zalo's job for the meter: one accounting query, the job's process
// list, and each process's commit charge. No window is touched.
#include <windows.h>

#include <optional>

#include "zalo/meter.h"

namespace brivan {

std::optional<JobSample> sample_job(HANDLE job);

// Logical processors in every group: what the job's processor time is shared by.
unsigned processor_count();

}  // namespace brivan
