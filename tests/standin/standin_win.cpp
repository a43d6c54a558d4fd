// A stand-in for Zalo PC, built as Zalo.exe, that behaves as the real one does
// from Brivan's side: one top-level unowned window of class "Chrome_WidgetWin_1".
// It records what it was started with in standin-record.txt inside the profile
// folder it was given (its USERPROFILE), so tests can check the launch.
#include <windows.h>

#include <string>

#include "base/file_win.h"
#include "base/utf.h"

namespace {

std::string utf8(const wchar_t* text) {
  return brivan::utf16_to_utf8(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(-1));
}

std::wstring profile_folder() {
  wchar_t buffer[32768];
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", buffer, 32768);
  return n > 0 && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

// command_line=…, cwd=…, then env= and one NAME=value line per variable.
void write_record(const std::wstring& profile) {
  std::string record = "command_line=" + utf8(GetCommandLineW()) + "\n";
  wchar_t cwd[32768];
  GetCurrentDirectoryW(32768, cwd);
  record += "cwd=" + utf8(cwd) + "\nenv=\n";
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) record += utf8(p) + "\n";
  FreeEnvironmentStringsW(block);

  brivan::write_file(profile + L"\\standin-record.txt", record, /*flush=*/false);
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
  const std::wstring profile = profile_folder();
  if (!profile.empty()) write_record(profile);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(0xE8, 0xF1, 0xFD));
  wc.lpszClassName = L"Chrome_WidgetWin_1";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Zalo", WS_OVERLAPPEDWINDOW, 200, 150, 1000, 700, nullptr,
                                nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
