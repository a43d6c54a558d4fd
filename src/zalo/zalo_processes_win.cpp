#include "zalo/zalo_processes_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "base/win_path.h"
#include "program/log_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_search_win.h"
#include "zalo/zalo_processes.h"

namespace brivan {
namespace {

// The full path of the process's program; nothing when it cannot be read (it
// ended, or it is not ours to look at).
std::optional<std::string> program_of(std::uint32_t pid) {
  unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) return std::nullopt;
  path.resize(size);
  return from_wide(path);
}

// Closing the job ends what it holds only while it holds nothing but Zalo: a
// program a chat opened (Word with an hour of edits) must outlive even a Brivan
// that crashed or was ended from Task Manager, whose jobs Windows then closes.
void follow_other_programs(Session& s, const std::vector<std::pair<std::uint32_t, bool>>& processes) {
  const bool only_zalo = std::all_of(processes.begin(), processes.end(), [](const auto& p) { return p.second; });
  if (only_zalo == s.kill_on_close) return;
  set_kill_on_close(s.job.get(), only_zalo);
  s.kill_on_close = only_zalo;
}

// Each process of the job with whether it is Zalo's; the session remembers the
// answers for the processes still in the job.
std::vector<std::pair<std::uint32_t, bool>> classified_processes(Session& s) {
  const std::vector<std::uint32_t> pids = job_process_ids(s.job.get());
  std::erase_if(s.zalo_process,
                [&](const auto& known) { return std::find(pids.begin(), pids.end(), known.first) == pids.end(); });
  std::vector<std::pair<std::uint32_t, bool>> out;
  for (std::uint32_t pid : pids) {
    if (const auto known = s.zalo_process.find(pid); known != s.zalo_process.end()) {
      out.emplace_back(pid, known->second);
      continue;
    }
    const auto program = s.zalo_folder.empty() ? std::nullopt : program_of(pid);
    const bool zalo = !program || is_zalo_program(*program, s.zalo_folder);
    if (program) s.zalo_process[pid] = zalo;
    if (!zalo) {
      log_line("Zalo pid=" + std::to_string(s.pid) + " đã mở " + file_name(*program) +
               "; chương trình này chạy tiếp khi Zalo hoặc Brivan tắt");
    }
    out.emplace_back(pid, zalo);
  }
  follow_other_programs(s, out);
  return out;
}

}  // namespace

std::vector<std::uint32_t> zalo_process_ids(Session& s) {
  std::vector<std::uint32_t> out;
  for (const auto& [pid, zalo] : classified_processes(s)) {
    if (zalo) out.push_back(pid);
  }
  return out;
}

bool is_zalo_process(const Session& s, std::uint32_t pid) {
  if (const auto known = s.zalo_process.find(pid); known != s.zalo_process.end()) return known->second;
  const std::vector<std::uint32_t> pids = job_process_ids(s.job.get());
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

void tell_windows_to_end(const std::vector<std::uint32_t>& pids, const std::vector<HWND>& hosted) {
  struct Search {
    const std::vector<std::uint32_t>& pids;
    std::vector<HWND> windows;
  } search{pids, hosted};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* search = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        const bool zalos = std::find(search->pids.begin(), search->pids.end(), pid) != search->pids.end();
        if (zalos && std::find(search->windows.begin(), search->windows.end(), w) == search->windows.end()) {
          search->windows.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  for (HWND w : search.windows) {
    SendNotifyMessageW(w, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
    SendNotifyMessageW(w, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  }
}

void ask_zalo_to_end(Session& s) {
  std::vector<HWND> hosted;
  if (s.window) hosted.push_back(to_hwnd(s.window));
  tell_windows_to_end(zalo_process_ids(s), hosted);
}

void end_zalo_processes(Session& s) {
  const auto processes = classified_processes(s);
  // A job that holds nothing but Zalo is ended whole, which also reaches a
  // process it started a moment ago and the job does not list yet.
  if (std::all_of(processes.begin(), processes.end(), [](const auto& p) { return p.second; })) {
    TerminateJobObject(s.job.get(), 0);
    return;
  }
  for (const auto& [pid, zalo] : processes) {
    if (!zalo) continue;
    // The id may be another program's by now, should that process have ended.
    unique_handle process{OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)};
    BOOL in_job = FALSE;
    if (process && IsProcessInJob(process.get(), s.job.get(), &in_job) && in_job) TerminateProcess(process.get(), 0);
  }
}

std::vector<std::string> keep_other_programs(Session& s) {
  std::vector<std::string> names;
  for (const auto& [pid, zalo] : classified_processes(s)) {
    if (zalo) continue;
    const auto program = program_of(pid);
    names.push_back(program ? file_name(*program) : "pid " + std::to_string(pid));
  }
  return names;
}

void set_kill_on_close(HANDLE job, bool kill) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (kill) limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

}  // namespace brivan
