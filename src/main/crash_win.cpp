#include "main/crash_win.h"

#include <windows.h>

#include <dbghelp.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>

#include "base/cmdline.h"
#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "base/win_path.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "store/config_copies.h"

namespace brivan {
namespace {

constexpr char kDumpPrefix[] = "Brivan-";
constexpr char kDumpSuffix[] = ".dmp";
constexpr std::size_t kDumpsKept = 5;
constexpr long long kRestartEveryMs = 10 * 60 * 1000;

// Kept ready before any crash: the handler allocates as little as it can.
std::mutex g_reopen_lock;
std::wstring g_reopen;

std::filesystem::path crash_dir() { return data_dir() / L"crashes"; }

long long utc_ms_now() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  const ULONGLONG t = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<long long>(t / 10000);
}

// "Brivan.exe+0x1a2b", or the bare address outside any module.
std::string place_of(const void* address) {
  HMODULE module = nullptr;
  char text[64];
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    std::snprintf(text, sizeof text, "%p", address);
    return text;
  }
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::snprintf(text, sizeof text, "+0x%llx",
                static_cast<unsigned long long>(static_cast<const char*>(address) - reinterpret_cast<char*>(module)));
  return file_name(from_wide(path)) + text;
}

bool write_dump(const std::filesystem::path& file, EXCEPTION_POINTERS* fault) {
  // From the system folder only, as every library Brivan loads by name.
  HMODULE dbghelp = LoadLibraryExW(L"dbghelp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  using WriteDump = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                  PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
  const auto write =
      dbghelp ? reinterpret_cast<WriteDump>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")))
              : nullptr;
  if (!write) return false;
  unique_hfile out(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  MINIDUMP_EXCEPTION_INFORMATION info{GetCurrentThreadId(), fault, FALSE};
  return write(GetCurrentProcess(), GetCurrentProcessId(), out.get(),
               static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo), &info, nullptr, nullptr) != FALSE;
}

void keep_newest_dumps(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const unique_hfind search(FindFirstFileW((dir / L"*").c_str(), &found));
  if (search) {
    do names.push_back(from_wide(found.cFileName));
    while (FindNextFileW(search.get(), &found));
  }
  for (const std::string& old : dated_beyond(names, kDumpPrefix, kDumpSuffix, kDumpsKept)) {
    DeleteFileW((dir / to_wide(old)).c_str());
  }
}

// A new Brivan in the tray, unless one was started for a crash less than 10
// minutes ago.
void restart(const std::filesystem::path& dir, const std::filesystem::path& dump) {
  const std::filesystem::path marker = dir / L"last-restart.txt";
  const long long now = utc_ms_now();
  if (const auto last = read_file(marker, 64)) {
    long long then = 0;
    if (std::sscanf(last->c_str(), "%lld", &then) == 1 && now - then < kRestartEveryMs) {
      log_line("Không tự khởi động lại: lần trước mới cách đây chưa đến 10 phút");
      return;
    }
  }
  write_file(marker, std::to_string(now), true);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --tray --after-crash " +
                         std::to_wstring(GetCurrentProcessId()) + L" --dump \"" + dump.wstring() + L"\"";
  // Not waiting: the fault may have come while the list was being changed.
  if (std::unique_lock hold(g_reopen_lock, std::try_to_lock); hold.owns_lock()) command += g_reopen;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* fault) {
  // A second fault while the first is handled ends the process at once.
  static std::atomic<bool> handling{false};
  if (handling.exchange(true)) TerminateProcess(GetCurrentProcess(), 1);
  const std::filesystem::path dir = crash_dir();
  CreateDirectoryW(dir.c_str(), nullptr);
  SYSTEMTIME t{};
  GetLocalTime(&t);
  const std::filesystem::path dump =
      dir / to_wide(dated_name(kDumpPrefix, kDumpSuffix, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond));
  const bool written = write_dump(dump, fault);
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(fault->ExceptionRecord->ExceptionCode));
  log_line(std::string("Brivan gặp lỗi ") + code + " tại " + place_of(fault->ExceptionRecord->ExceptionAddress) +
           (written ? "; bản ghi lỗi: " + from_wide(dump.wstring()) : "; không ghi được bản ghi lỗi"));
  keep_newest_dumps(dir);
  restart(dir, dump);
  TerminateProcess(GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// A C++ exception nobody caught ends in std::terminate, which would abort
// without a dump, a log line or a restart: it is made a fault, which the
// handler above takes like any other.
constexpr DWORD kUncaughtException = 0xE0B10001;

void install_crash_handler() {
  SetUnhandledExceptionFilter(on_crash);
  std::set_terminate([] { RaiseException(kUncaughtException, EXCEPTION_NONCONTINUABLE, 0, nullptr); });
}

void note_running_accounts(const std::vector<std::string>& ids) {
  // The tick notes them every 400 ms; the list changes far less often.
  static std::vector<std::string> last;
  if (ids == last) return;
  last = ids;
  std::wstring tail;
  for (const std::string& id : ids) tail += L" --reopen \"" + to_wide(id) + L"\"";
  const std::lock_guard<std::mutex> hold(g_reopen_lock);
  g_reopen = std::move(tail);
}

std::optional<AfterCrash> after_crash_start() {
  const auto args = split_command_line(reinterpret_cast<const char16_t*>(GetCommandLineW()));
  const auto crashed = switch_values(args, u"--after-crash");
  if (crashed.empty()) return std::nullopt;
  const auto pid = static_cast<DWORD>(std::wcstoul(reinterpret_cast<const wchar_t*>(crashed[0].c_str()), nullptr, 10));
  if (unique_handle old{OpenProcess(SYNCHRONIZE, FALSE, pid)}) WaitForSingleObject(old.get(), 10'000);
  AfterCrash after;
  for (const auto& id : switch_values(args, u"--reopen"))
    after.reopen.push_back(from_wide(reinterpret_cast<const wchar_t*>(id.c_str())));
  const auto dump = switch_values(args, u"--dump");
  if (!dump.empty()) after.dump = from_wide(reinterpret_cast<const wchar_t*>(dump[0].c_str()));
  return after;
}

}  // namespace brivan
