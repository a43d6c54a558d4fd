#include "zalo/launch_win.h"

#include <filesystem>

#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "base/win_path.h"
#include "program/log_win.h"
#include "zalo/environment_block.h"
#include "zalo/user_folders_win.h"
#include "zalo/zalo_processes_win.h"

namespace brivan {
namespace {

// The folders Zalo expects under a user profile, each created with its parents;
// the user's own folders (Downloads and the others) are linked apart.
constexpr const wchar_t* kProfileFolders[] = {
    L"AppData\\Roaming",
    L"AppData\\Local\\Temp",
    L"AppData\\LocalLow",
};

std::vector<std::u16string> own_environment() {
  std::vector<std::u16string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return entries;
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
    entries.emplace_back(reinterpret_cast<const char16_t*>(p));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

StartedZalo failure(std::string message) { return {make_job_handle(nullptr), 0, std::move(message), {}}; }

}  // namespace

JobHandle make_job_handle(HANDLE job) {
  return JobHandle(job, [](void* h) { CloseHandle(h); });
}

std::optional<std::string> prepare_profile(const std::filesystem::path& profile) {
  for (const wchar_t* sub : kProfileFolders) {
    if (DWORD e = create_folder_tree(profile / sub)) return "Không tạo được thư mục dữ liệu: " + system_error_text(e);
  }
  if (const auto refused = link_user_folders(profile)) log_line(*refused);
  return std::nullopt;
}

StartedZalo start_in_job(const std::string& zalo, const std::filesystem::path& profile) {
  std::u16string env = build_environment_block(own_environment(), from_wide(profile.wstring()));
  std::wstring command = L"\"" + to_wide(zalo) + L"\"";
  const auto folder = parent_folder(zalo);
  const std::wstring working = folder ? to_wide(*folder) : std::wstring();

  JobHandle job = make_job_handle(CreateJobObjectW(nullptr, nullptr));
  if (!job) return failure("Không tạo được Job Object");
  set_kill_on_close(job.get(), true);

  // Windows applies this show state to Zalo's first shown window: it starts
  // minimised and inactive, so an account that opens neither covers Brivan nor
  // takes the foreground and the keyboard before it is hosted.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWMINNOACTIVE;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                      env.data(), folder ? working.c_str() : nullptr, &si, &pi)) {
    // The job closes with `job` going out of scope; nothing is left open.
    return failure("Không mở được Zalo.exe (mã lỗi " + std::to_string(GetLastError()) + ")");
  }
  unique_handle process(pi.hProcess), thread(pi.hThread);
  if (!AssignProcessToJobObject(job.get(), process.get())) {
    log_line("AssignProcessToJobObject lỗi " + std::to_string(GetLastError()));
  }
  ResumeThread(thread.get());
  std::wstring long_folder = working;
  if (DWORD n = GetLongPathNameW(working.c_str(), nullptr, 0); n > 0) {
    long_folder.resize(n);
    long_folder.resize(GetLongPathNameW(working.c_str(), long_folder.data(), n));
  }
  return {std::move(job), pi.dwProcessId, {}, from_wide(long_folder)};
}

}  // namespace brivan
