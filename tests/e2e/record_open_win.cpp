// Stands in for the browser and the file manager while a test is pointing the
// shell's handlers at it: writes what it was asked to open, one line a call.
//   record_open.exe RECORD TARGET   appends TARGET to the file RECORD
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "base/wide_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  const std::string line = brivan::from_wide(argv[2]) + "\n";
  HANDLE record = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (record == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(record, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(record);
  LocalFree(argv);
  return 0;
}
