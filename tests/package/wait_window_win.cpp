// Waits for a visible top-level window of the given class, so that shell tests
// can tell whether a program they started under Wine came up.
//   wait_window.exe CLASS SECONDS   exit 0 once it shows, 1 when time runs out
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(_wtoi(argv[2])) * 1000;
  do {
    HWND window = FindWindowW(argv[1], nullptr);
    if (window && IsWindowVisible(window)) return 0;
    Sleep(200);
  } while (static_cast<LONG>(deadline - GetTickCount()) > 0);
  return 1;
}
