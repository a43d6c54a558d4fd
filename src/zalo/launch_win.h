#pragma once
// Starting a Zalo in its own profile folder, inside a job object that ends its
// whole process tree when closed.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "zalo/session.h"

namespace brivan {

JobHandle make_job_handle(HANDLE job);

// The job and the first process's id, or what went wrong (the job then empty).
struct StartedZalo {
  JobHandle job;
  DWORD pid = 0;
  std::string error;
  // The started Zalo.exe's folder, in its long form.
  std::string zalo_folder;
};

// Makes the folders Zalo expects in the profile, and its user's folders
// junctions to the user's own. Disk work, on a drive that may be slow to
// answer: the storage thread's. Why not, or nothing.
std::optional<std::string> prepare_profile(const std::filesystem::path& profile);

// Starts `zalo` suspended with the prepared profile's environment, puts it
// into a new kill-on-close job and lets it run. Whatever the job holds is
// ended when Brivan ends without ending it first (a crash).
StartedZalo start_in_job(const std::string& zalo, const std::filesystem::path& profile);

}  // namespace brivan
