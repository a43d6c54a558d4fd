#include "main/crash_win.h"

#include <windows.h>

#include <dbghelp.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>

#include "base/cmdline.h"
#include "base/crash_stack_win.h"
#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "store/config_copies.h"

namespace brivan {
namespace {

constexpr char kDumpPrefix[] = "Brivan-";
constexpr char kDumpSuffix[] = ".dmp";
constexpr std::size_t kDumpsKept = 5;
constexpr long long kRestartEveryMs = 10 * 60 * 1000;

// Kept ready before any crash: the handler allocates nothing, and formats its
// command line into room set aside here.
constexpr std::size_t kCommandRoom = 8192;
wchar_t g_self[MAX_PATH * 2] = {};
wchar_t g_command[kCommandRoom] = {};
std::mutex g_reopen_lock;
wchar_t g_reopen[kCommandRoom / 2] = {};

std::filesystem::path crash_dir() { return data_dir() / L"crashes"; }

// FILETIME counts 100 ns units, so 10,000 of them make a millisecond. Wall-clock time is used
// because the value is compared with one that an earlier process saved.
long long utc_ms_now() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  const ULONGLONG t = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<long long>(t / 10000);
}

// "Brivan.exe+0x1a2b" for an address in the crashed process, or the bare
// address outside any module.
std::string place_in(HANDLE process, std::uint64_t address) {
  char text[64];
  HMODULE modules[512];
  DWORD needed = 0;
  if (EnumProcessModulesEx(process, modules, sizeof modules, &needed, LIST_MODULES_ALL)) {
    for (DWORD i = 0; i < std::min<DWORD>(needed / sizeof(HMODULE), 512); ++i) {
      MODULEINFO info{};
      if (!GetModuleInformation(process, modules[i], &info, sizeof info)) continue;
      const auto base = reinterpret_cast<std::uint64_t>(info.lpBaseOfDll);
      if (address < base || address >= base + info.SizeOfImage) continue;
      wchar_t name[MAX_PATH] = {};
      GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
      std::snprintf(text, sizeof text, "+0x%llx", static_cast<unsigned long long>(address - base));
      return from_wide(name) + text;
    }
  }
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
  return text;
}

bool write_dump(HANDLE process, DWORD pid, DWORD thread, std::uint64_t pointers, const std::filesystem::path& file) {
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
  // The fault's record lives in the crashed process: the dump reads it there.
  MINIDUMP_EXCEPTION_INFORMATION info{thread, reinterpret_cast<PEXCEPTION_POINTERS>(pointers), TRUE};
  return write(process, pid, out.get(), static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo), &info,
               nullptr, nullptr) != FALSE;
}

void keep_newest_dumps(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const unique_hfind search(FindFirstFileW((dir / L"*").c_str(), &found));
  if (search) {
    // FindFirstFileW has already filled in the first entry, so it is stored before the next is
    // asked for.
    do names.push_back(from_wide(found.cFileName));
    while (FindNextFileW(search.get(), &found));
  }
  for (const std::string& old : dated_beyond(names, kDumpPrefix, kDumpSuffix, kDumpsKept)) {
    DeleteFileW((dir / to_wide(old)).c_str());
  }
}

// A new Brivan in the tray, unless one was started for a crash less than 10
// minutes ago, or the note of this one cannot be kept (without it, a crash at
// every start would restart for ever).
void restart(DWORD crashed, const std::filesystem::path& dir, const std::filesystem::path& dump,
             const std::vector<std::u16string>& reopen) {
  const std::filesystem::path marker = dir / L"last-restart.txt";
  const long long now = utc_ms_now();
  if (const auto last = read_file(marker, 64)) {
    long long then = 0;
    if (std::sscanf(last->c_str(), "%lld", &then) == 1 && now - then < kRestartEveryMs) {
      log_line("Không tự khởi động lại: lần trước mới cách đây chưa đến 10 phút");
      return;
    }
  }
  if (!write_file(marker, std::to_string(now), true)) {
    log_line("Không tự khởi động lại: không ghi được " + from_wide(marker.wstring()) + ": " +
             system_error_text(GetLastError()));
    return;
  }
  std::wstring command = L"\"" + std::wstring(g_self) + L"\" --tray --after-crash " + std::to_wstring(crashed) +
                         L" --dump \"" + dump.wstring() + L"\"";
  for (const auto& id : reopen) command += L" --reopen \"" + std::wstring(id.begin(), id.end()) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(g_self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

// On the faulting thread, whose process may hold the heap's or the loader's
// lock: nothing here allocates or takes a lock that could be held. A second
// Brivan writes the dump from outside, as Microsoft advises, and decides on
// the restart; this one waits for it, then ends.
LONG WINAPI on_crash(EXCEPTION_POINTERS* fault) {
  // A second fault while the first is handled ends the process at once.
  static std::atomic<bool> handling{false};
  if (handling.exchange(true)) TerminateProcess(GetCurrentProcess(), 1);
  const wchar_t* reopen = L"";
  std::unique_lock hold(g_reopen_lock, std::try_to_lock);  // not waiting: the fault may have come mid-change
  if (hold.owns_lock()) reopen = g_reopen;
  _snwprintf(g_command, kCommandRoom - 1, L"\"%ls\" --write-dump %lu --thread %lu --pointers %llu%ls", g_self,
             GetCurrentProcessId(), GetCurrentThreadId(),
             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(fault)), reopen);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(g_self, g_command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, 60'000);
  }
  TerminateProcess(GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// A C++ exception nobody caught ends in std::terminate, which would abort
// without a dump, a log line or a restart: it is made a fault, which the
// handler above takes like any other.
constexpr DWORD kUncaughtException = 0xE0B10001;

void install_crash_handler() {
  GetModuleFileNameW(nullptr, g_self, MAX_PATH * 2);
  keep_stack_for_crashes();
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
  // Accounts beyond the room set aside are not reopened after a crash.
  const std::size_t room = std::size(g_reopen) - 1;
  if (tail.size() > room) tail.resize(tail.rfind(L" --reopen ", room));
  const std::lock_guard<std::mutex> hold(g_reopen_lock);
  std::copy(tail.begin(), tail.end(), g_reopen);
  g_reopen[tail.size()] = L'\0';
}

std::optional<int> write_dump_if_asked() {
  const auto args = split_command_line(reinterpret_cast<const char16_t*>(GetCommandLineW()));
  const auto crashed = switch_values(args, u"--write-dump");
  if (crashed.empty()) return std::nullopt;
  const auto number = [&](const char16_t* name) -> std::uint64_t {
    const auto values = switch_values(args, name);
    return values.empty() ? 0 : std::wcstoull(reinterpret_cast<const wchar_t*>(values[0].c_str()), nullptr, 10);
  };
  GetModuleFileNameW(nullptr, g_self, MAX_PATH * 2);
  const auto pid = static_cast<DWORD>(number(u"--write-dump"));
  const auto thread = static_cast<DWORD>(number(u"--thread"));
  const std::uint64_t pointers = number(u"--pointers");
  const unique_handle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_DUP_HANDLE, FALSE, pid));
  if (!process) return 1;
  // The fault's code and place, read from the crashed process.
  EXCEPTION_POINTERS fault{};
  EXCEPTION_RECORD record{};
  SIZE_T got = 0;
  const bool read =
      ReadProcessMemory(process.get(), reinterpret_cast<const void*>(pointers), &fault, sizeof fault, &got) &&
      ReadProcessMemory(process.get(), fault.ExceptionRecord, &record, sizeof record, &got);
  const std::filesystem::path dir = crash_dir();
  CreateDirectoryW(dir.c_str(), nullptr);
  SYSTEMTIME t{};
  GetLocalTime(&t);
  const std::filesystem::path dump =
      dir / to_wide(dated_name(kDumpPrefix, kDumpSuffix, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond));
  const bool written = write_dump(process.get(), pid, thread, pointers, dump);
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", read ? static_cast<unsigned long>(record.ExceptionCode) : 0ul);
  log_line(std::string("Brivan gặp lỗi ") + code + " tại " +
           place_in(process.get(), reinterpret_cast<std::uint64_t>(record.ExceptionAddress)) +
           (written ? "; bản ghi lỗi: " + from_wide(dump.wstring()) : "; không ghi được bản ghi lỗi"));
  keep_newest_dumps(dir);
  restart(pid, dir, dump, switch_values(args, u"--reopen"));
  return 0;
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
