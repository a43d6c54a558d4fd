#pragma once
// The processes of a session's job, told apart: Zalo's own, ended with the
// account, and the programs a chat opened, left running for the user.
#include <cstdint>
#include <string>
#include <vector>

#include "zalo/session.h"

namespace brivan {

// The job's processes that are Zalo's. What each process is, is read once and
// remembered in the session; one that cannot be read counts as Zalo's.
std::vector<std::uint32_t> zalo_process_ids(Session& session);

// Whether the process is one of the session's Zalo processes, as last read; a
// process of the job not read yet counts as Zalo's.
bool is_zalo_process(const Session& session, std::uint32_t pid);

// Ends Zalo's processes of the job, without waiting for them.
void end_zalo_processes(Session& session);

// The file names of the job's programs that are not Zalo's. When there are
// some, closing the job no longer ends them.
std::vector<std::string> keep_other_programs(Session& session);

}  // namespace brivan
