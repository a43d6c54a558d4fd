// The baseline for the start-up benchmark: a Win32 program that only creates and
// shows one window, then runs its message loop. It marks its steps in the form
// Brivan writes them, so that the benchmark can set the two side by side, with
// a few lines of its own: linking Brivan's code would make it less minimal.
#include <windows.h>

#include <cstdio>

namespace {

struct Mark {
  const char* what;
  LONGLONG ticks;
};
Mark g_marks[4];
int g_count = 0;

void mark(const char* what) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  g_marks[g_count++] = {what, now.QuadPart};
}

void write_marks() {
  wchar_t path[MAX_PATH];
  if (!GetEnvironmentVariableW(L"BRIVAN_STARTUP_TRACE", path, MAX_PATH)) return;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  char text[512];
  int n = std::snprintf(text, sizeof text, "frequency %lld\n", frequency.QuadPart);
  for (int i = 0; i < g_count; ++i) {
    n += std::snprintf(text + n, sizeof text - n, "%lld %s\n", g_marks[i].ticks, g_marks[i].what);
  }
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, text, n, &written, nullptr);
  CloseHandle(file);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  mark("wWinMain");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"MinimalWindow";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Minimal", WS_OVERLAPPEDWINDOW, 100, 100, 1280, 820, nullptr,
                                nullptr, instance, nullptr);
  mark("windows created");
  ShowWindow(window, SW_SHOW);
  mark("shown");
  UpdateWindow(window);
  mark("first paint");
  write_marks();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
