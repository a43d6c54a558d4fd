#pragma once
// The processes of a session's job, told apart: Zalo's own, ended with the
// account, and the programs a chat opened, left running for the user.
#include <windows.h>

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

// Tells Zalo that it is to end, as Windows tells a program when the user signs
// out: WM_QUERYENDSESSION, then WM_ENDSESSION (TRUE, ENDSESSION_CLOSEAPP), to
// every top-level window of Zalo's processes and to its embedded window, which
// as a child never hears it from Windows. Chromium writes what it keeps (its
// cookies: the login) and Zalo closes its database then, and ends. Nothing
// waits for the answers.
void ask_zalo_to_end(Session& session);
// The same for the processes and the hosted windows given.
void tell_windows_to_end(const std::vector<std::uint32_t>& pids, const std::vector<HWND>& hosted);

// Ends Zalo's processes of the job, without waiting for them.
void end_zalo_processes(Session& session);

// The file names of the job's programs that are not Zalo's, which closing the
// job does not end: as soon as the job's processes are read with one of them in
// it, the job stops ending what it holds when closed (and ends it again once
// only Zalo is left), so they outlive even a Brivan that crashed.
std::vector<std::string> keep_other_programs(Session& session);

// Whether closing the job ends what it holds. No breakaway either way: a Zalo
// updater that asks to leave the job stays in it.
void set_kill_on_close(HANDLE job, bool kill);

}  // namespace brivan
