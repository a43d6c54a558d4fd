// A stand-in for Zalo PC, built as Zalo.exe, that behaves as the real one does
// from Brivan's side: one top-level unowned window of class "Chrome_WidgetWin_1".
//
// It records what it was started with in standin-record.txt inside the profile
// folder it was given (its USERPROFILE), so tests can check the launch, and it
// follows the script standin.txt in that folder, one command a line, read at start
// and polled for new lines, so each account can behave differently:
//   window [title]        show the main window (the default without a script)
//   hiddenwindow title    create the main window hidden, with a title
//   splash / closesplash  a small window of another class
//   call                  a second window of Zalo's own beside the main one, as a
//                         call, an image viewer or a file being sent opens
//   mailbox ms            ms later, what a real Zalo syncs of what came while it
//                         was closed: the number in standin-mailbox.txt of the
//                         profile (left there by a test) becomes the title's
//                         unread number "(N) Zalo", and the file is emptied
//   sleep ms              wait before the next command
//   exit [code]           end the process
//   child                 run the rest of the script in a new process, then exit
//   spawnidle             start a helper process that idles until this one ends, as
//                         Chromium's helpers do (a process tree)
//   spawn path            start another program, as a chat opening a file does
//   hide, show, minimise, maximise, destroy, title text (a second late while
//                         the window is top-level and hidden or minimised, as
//                         Chromium throttles it)
//   hang                  stop pumping messages
//   busy ms               stop pumping messages once, for ms
//   busyloop ms every     stop pumping for ms again and again, every so many ms
//   hold mb               commit and touch mb megabytes of private memory
//   burn                  keep one processor busy on a thread of its own
//   work ms every         keep the processor busy for ms, every so many ms (a
//                         page's scripts and timers)
//   row name|preview      a conversation: two text lines 20 px apart in the list column
//                         (the first row ends a sign-in screen: Zalo is signed in)
//   signed-out            a sign-in screen: a line in the middle of the window and no rows
//   ignore-endsession     WM_ENDSESSION neither saves nor ends it (a Zalo that does not end)
//   save-takes ms         saving at WM_ENDSESSION takes so long
//   late-show ms          ms later, what Electron's show() and focus() do: restore
//                         or show the window, bring it to the top and take the
//                         foreground (standin-lateshow.txt says "done" after)
//   update                update Zalo as a per-user Electron installer does: a
//                         copy of this program in the user's temporary folder
//                         (so not Zalo's) ends every running Zalo.exe, changes
//                         the file, and starts Zalo again, inside this account's
//                         job and with its environment; a Zalo started after the
//                         update (standin-updated.txt in the profile) skips it
//
// The WinEvents Windows raises when it shows a window or takes the foreground
// are raised for what it does itself.
// Its main window keeps Chromium's rules for focus and keys (see Page below)
// and writes what came of them to standin-input.txt beside the record. As a
// messenger's does, WM_CLOSE hides it to its own tray; WM_QUERYENDSESSION
// answers TRUE, and WM_ENDSESSION(TRUE) is when it saves and ends, which it
// writes to standin-endsession.txt ("query", then "saved").
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/file_win.h"
#include "base/utf.h"
#include "base/wide_win.h"

namespace {

using brivan::to_wide;

constexpr wchar_t kMainClass[] = L"Chrome_WidgetWin_1";
constexpr wchar_t kSplashClass[] = L"ZaloSplash";

std::wstring g_profile;
std::size_t g_next_line = 0;
DWORD g_resume_at = 0;
HWND g_main = nullptr;
DWORD g_busy_ms = 0;
DWORD g_work_ms = 0;
HWND g_splash = nullptr;
HWND g_sign_in = nullptr;
int g_rows = 0;
bool g_ignore_endsession = false;
DWORD g_save_ms = 0;
std::string g_endsession;

std::string utf8(const wchar_t* text) { return brivan::from_wide(text, static_cast<std::size_t>(-1)); }

// Writes the file inside the profile; a test polling it may hold it open for a
// moment, and the write asks for the file alone, so it is tried again.
void write_profile_file(const wchar_t* name, const std::string& text) {
  if (g_profile.empty()) return;
  for (int attempt = 0; attempt < 250; ++attempt) {
    if (brivan::write_file(g_profile + L"\\" + name, text, /*flush=*/false)) return;
    Sleep(20);
  }
}

// The page inside Chromium's window, with the rules a real Zalo keeps:
// - "active" changes only on WM_ACTIVATE to a top-level window: active gives
//   the page its focus back, inactive takes it (a WS_CHILD window ignores
//   WM_ACTIVATE); WM_SETFOCUS, WM_KILLFOCUS, WM_NCACTIVATE, WM_ACTIVATEAPP
//   change nothing;
// - a mouse button down in the page gives the page focus without SetFocus;
// - a key reaches the page only with the Win32 focus on the window and the page
//   focused, and is dropped otherwise;
// - the input method composes only if, when the page last gained focus,
//   GetActiveWindow() or GetFocus() was the window.
struct Page {
  bool focused = false;
  bool can_compose = false;
  int gained = 0, lost = 0;
  const char* gained_by = "";  // "click" or "activation", the last time
  std::string typed, dropped;
  int throttled = 0;  // titles that came late, the window hidden or minimised
};
Page g_page;

void write_page() {
  write_profile_file(L"standin-input.txt",
                     std::string("page=") + (g_page.focused ? "focused" : "blurred") +
                         "\nime=" + (g_page.can_compose ? "yes" : "no") + "\ngained=" + std::to_string(g_page.gained) +
                         "\ngained_by=" + g_page.gained_by + "\nlost=" + std::to_string(g_page.lost) +
                         "\ntyped=" + g_page.typed + "\ndropped=" + g_page.dropped +
                         "\nthrottled=" + std::to_string(g_page.throttled) + "\n");
}

void page_gains_focus(HWND window, const char* by) {
  if (g_page.focused) return;
  g_page.focused = true;
  g_page.gained_by = by;
  ++g_page.gained;
  g_page.can_compose = GetActiveWindow() == window || GetFocus() == window;
  write_page();
}

void page_loses_focus() {
  if (!g_page.focused) return;
  g_page.focused = false;
  ++g_page.lost;
  write_page();
}

bool is_child(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0; }

void page_takes_char(HWND window, wchar_t c) {
  std::string& into = GetFocus() == window && g_page.focused ? g_page.typed : g_page.dropped;
  const wchar_t text[2] = {c, 0};
  into += utf8(text);
  write_page();
}

// command_line=…, cwd=…, then env= and one NAME=value line per variable.
void write_record() {
  std::string record = "command_line=" + utf8(GetCommandLineW()) + "\n";
  wchar_t cwd[32768];
  GetCurrentDirectoryW(32768, cwd);
  record += "cwd=" + utf8(cwd) + "\nenv=\n";
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) record += utf8(p) + "\n";
  FreeEnvironmentStringsW(block);
  write_profile_file(L"standin-record.txt", record);
}

std::vector<std::string> script_lines() {
  const auto text = g_profile.empty() ? std::nullopt : brivan::read_file(g_profile + L"\\standin.txt");
  if (!text) return {"window Zalo"};
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only whole lines count: a line still being written has no line end yet.
  for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Windows turns a program's first ShowWindow(SW_SHOWNORMAL) into the show state
// its starter put in STARTUPINFO; Wine does not, so the stand-in does it itself
// and Brivan meets here what it meets on Windows.
int first_show_state() {
  static bool first = true;
  if (!std::exchange(first, false)) return SW_SHOWNORMAL;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  GetStartupInfoW(&si);
  return si.dwFlags & STARTF_USESHOWWINDOW ? si.wShowWindow : SW_SHOWNORMAL;
}

// Windows raises these WinEvents when a program shows a window or takes the
// foreground; Wine raises neither, so the stand-in does for what it does itself.
void tell_windows(DWORD event, HWND window) {
  if (window && (event != EVENT_OBJECT_SHOW || IsWindowVisible(window))) {
    NotifyWinEvent(event, window, OBJID_WINDOW, CHILDID_SELF);
  }
}

HWND create_window(const wchar_t* cls, const std::string& title, int w, int h, bool visible) {
  HWND window = CreateWindowExW(0, cls, to_wide(title).c_str(), WS_OVERLAPPEDWINDOW, 200, 150, w, h, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // Created hidden and then shown normally, as a Chromium program shows its window.
  if (visible) ShowWindow(window, first_show_state());
  tell_windows(EVENT_OBJECT_SHOW, window);
  if (visible && GetForegroundWindow() == window) tell_windows(EVENT_SYSTEM_FOREGROUND, window);
  return window;
}

// Starts a program in this process's job, with its environment, as Zalo does.
void start_process(std::wstring command) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

std::wstring own_path() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return self;
}

void start_child(std::size_t from_line) {
  start_process(L"\"" + own_path() + L"\" --script-from " + std::to_wstring(from_line));
}

// The updater: a copy of the stand-in where installers run from.
void start_update() {
  if (brivan::read_file(g_profile + L"\\standin-updated.txt")) return;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring setup = std::wstring(temp) + L"ZaloSetup.exe";
  if (!CopyFileW(own_path().c_str(), setup.c_str(), FALSE)) return;
  start_process(L"\"" + setup + L"\" --update \"" + own_path() + L"\"");
}

// Ends every process running this program file; false when none ran.
bool end_every_copy(const std::wstring& program) {
  bool found = false;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, image, &size) && lstrcmpiW(image, program.c_str()) == 0) {
      found = true;
      TerminateProcess(process, 1);
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

// What the installer does, from outside Zalo's folder: end every copy, replace
// Zalo.exe (here: one byte more, a new size and time), start it again.
void run_update(const std::wstring& zalo) {
  for (int round = 0; round < 50 && end_every_copy(zalo); ++round) Sleep(100);
  Sleep(1000);
  for (int attempt = 0; attempt < 100; ++attempt, Sleep(100)) {
    HANDLE file = CreateFileW(zalo.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD written = 0;
    WriteFile(file, "\0", 1, &written, nullptr);
    CloseHandle(file);
    break;
  }
  write_profile_file(L"standin-updated.txt", "updated\n");
  start_process(L"\"" + zalo + L"\"");
}

// Chromium throttles the timers of a top-level window that is hidden or
// minimised (a child window never): a title set from a timer then comes a
// second late. Counted in standin-input.txt as "throttled".
std::wstring g_late_title;
void set_title(const std::string& title) {
  if (!g_main) return;
  if (is_child(g_main) || (IsWindowVisible(g_main) && !IsIconic(g_main))) {
    SetWindowTextW(g_main, to_wide(title).c_str());
    return;
  }
  ++g_page.throttled;
  write_page();
  g_late_title = to_wide(title);
  SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SetWindowTextW(g_main, g_late_title.c_str());
  });
}

// Runs one command; false when the script must pause (sleep).
bool run(const std::string& line) {
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "window" || verb == "hiddenwindow") {
    if (!g_main) g_main = create_window(kMainClass, arg.empty() ? "Zalo" : arg, 1000, 700, verb == "window");
  } else if (verb == "splash") {
    g_splash = create_window(kSplashClass, "Zalo", 400, 300, true);
  } else if (verb == "call") {
    create_window(kMainClass, "Cuộc gọi", 420, 600, true);
  } else if (verb == "mailbox") {
    SetTimer(nullptr, 0, static_cast<UINT>(std::stoul(arg)), [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      const std::string waiting = brivan::read_file(g_profile + L"\\standin-mailbox.txt").value_or("");
      if (std::atoi(waiting.c_str()) > 0) set_title("(" + std::to_string(std::atoi(waiting.c_str())) + ") Zalo");
      write_profile_file(L"standin-mailbox.txt", "");
    });
  } else if (verb == "closesplash") {
    DestroyWindow(g_splash);
    g_splash = nullptr;
  } else if (verb == "sleep") {
    g_resume_at = GetTickCount() + static_cast<DWORD>(std::stoul(arg));
    return false;
  } else if (verb == "exit") {
    ExitProcess(arg.empty() ? 0 : std::stoul(arg));
  } else if (verb == "spawnidle") {
    start_process(L"\"" + own_path() + L"\" --helper-of " + std::to_wstring(GetCurrentProcessId()));
  } else if (verb == "spawn") {
    start_process(L"\"" + to_wide(arg) + L"\"");
  } else if (verb == "child") {
    start_child(g_next_line);
    ExitProcess(0);
  } else if (verb == "hide") {
    ShowWindow(g_main, SW_HIDE);
  } else if (verb == "show") {
    ShowWindow(g_main, SW_SHOW);
    tell_windows(EVENT_OBJECT_SHOW, g_main);
  } else if (verb == "minimise") {
    ShowWindow(g_main, SW_MINIMIZE);
  } else if (verb == "maximise") {
    ShowWindow(g_main, SW_MAXIMIZE);
  } else if (verb == "destroy") {
    HWND gone = g_main;
    g_main = nullptr;
    DestroyWindow(gone);
  } else if (verb == "title") {
    set_title(arg);
  } else if (verb == "late-show") {
    SetTimer(nullptr, 0, static_cast<UINT>(std::stoul(arg)), [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      ShowWindow(g_main, IsIconic(g_main) ? SW_RESTORE : SW_SHOW);
      tell_windows(EVENT_OBJECT_SHOW, g_main);
      SetWindowPos(g_main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetForegroundWindow(g_main);
      tell_windows(EVENT_SYSTEM_FOREGROUND, g_main);
      write_profile_file(L"standin-lateshow.txt", "done\n");
    });
  } else if (verb == "update") {
    start_update();
  } else if (verb == "ignore-endsession") {
    g_ignore_endsession = true;
  } else if (verb == "save-takes") {
    g_save_ms = static_cast<DWORD>(std::stoul(arg));
  } else if (verb == "signed-out" && g_main) {
    g_sign_in = CreateWindowExW(0, L"STATIC", L"Quét mã QR bằng Zalo trên điện thoại để đăng nhập",
                                WS_CHILD | WS_VISIBLE | SS_CENTER, 300, 420, 400, 18, g_main, nullptr, nullptr, nullptr);
  } else if (verb == "row" && g_main) {
    DestroyWindow(std::exchange(g_sign_in, nullptr));
    // Static controls are Text elements to UI Automation, as Zalo's list texts are.
    const auto bar = arg.find('|');
    const int y = 90 + 48 * g_rows++;
    CreateWindowExW(0, L"STATIC", to_wide(arg.substr(0, bar)).c_str(), WS_CHILD | WS_VISIBLE, 70, y, 220, 18, g_main,
                    nullptr, nullptr, nullptr);
    if (bar != std::string::npos) {
      CreateWindowExW(0, L"STATIC", to_wide(arg.substr(bar + 1)).c_str(), WS_CHILD | WS_VISIBLE, 70, y + 20, 220, 18,
                      g_main, nullptr, nullptr, nullptr);
    }
  } else if (verb == "hang") {
    Sleep(INFINITE);
  } else if (verb == "busy") {
    Sleep(static_cast<DWORD>(std::stoul(arg)));
  } else if (verb == "busyloop") {
    // The UI thread of a Chromium program: often away for a few hundred milliseconds.
    const auto space2 = arg.find(' ');
    g_busy_ms = static_cast<DWORD>(std::stoul(arg.substr(0, space2)));
    SetTimer(nullptr, 0, static_cast<UINT>(std::stoul(arg.substr(space2 + 1))),
             [](HWND, UINT, UINT_PTR, DWORD) { Sleep(g_busy_ms); });
  } else if (verb == "work") {
    // A page's scripts and timers: the processor kept busy ms every so often.
    const auto space2 = arg.find(' ');
    g_work_ms = static_cast<DWORD>(std::stoul(arg.substr(0, space2)));
    SetTimer(nullptr, 0, static_cast<UINT>(std::stoul(arg.substr(space2 + 1))), [](HWND, UINT, UINT_PTR, DWORD) {
      for (const DWORD start = GetTickCount(); GetTickCount() - start < g_work_ms;) {
      }
    });
  } else if (verb == "hold") {
    const SIZE_T bytes = static_cast<SIZE_T>(std::stoul(arg)) << 20;
    auto* memory = static_cast<volatile char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (SIZE_T i = 0; memory && i < bytes; i += 4096) memory[i] = 1;
  } else if (verb == "burn") {
    CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
          volatile unsigned long long n = 0;
          for (;;) n = n + 1;
        },
        nullptr, 0, nullptr);
  }
  return true;
}

// What Windows does for a window linked to another thread's, and Wine does not:
// - a cross-thread parent/child link attaches the two threads' input queues
//   (KB90975; an owner/owned link does too), so focus and activation calls on
//   either wait for the other;
// - an owned window stays above its owner, whichever of them came forward.
// Kept from the poll and from every change of place (the owned window follows
// its owner within a poll); a link that ends parts the queues again.
DWORD g_attached_to = 0;

bool is_above(HWND window, HWND other) {
  for (HWND w = GetWindow(window, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
    if (w == other) return false;
  }
  return true;
}

void keep_windows_links() {
  if (!g_main) return;
  HWND linked = is_child(g_main) ? GetAncestor(g_main, GA_PARENT) : GetWindow(g_main, GW_OWNER);
  DWORD thread = linked && linked != GetDesktopWindow() ? GetWindowThreadProcessId(linked, nullptr) : 0;
  // Only a child's: under Wine 8, joining an owned window's queue to its
  // owner's left no window in the foreground (seen with accounts opening in the
  // attached mode), which Windows does not do.
  if (thread == GetCurrentThreadId() || !is_child(g_main)) thread = 0;
  if (thread != g_attached_to) {
    if (g_attached_to) AttachThreadInput(GetCurrentThreadId(), g_attached_to, FALSE);
    if (thread) AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    g_attached_to = thread;
  }
  if (!is_child(g_main) && linked && IsWindowVisible(g_main) && !IsIconic(g_main) && !is_above(g_main, linked)) {
    HWND above_owner = GetWindow(linked, GW_HWNDPREV);
    SetWindowPos(g_main, above_owner ? above_owner : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

void CALLBACK poll_script(HWND, UINT, UINT_PTR, DWORD) {
  keep_windows_links();
  if (g_resume_at && static_cast<LONG>(GetTickCount() - g_resume_at) < 0) return;
  g_resume_at = 0;
  const std::vector<std::string> lines = script_lines();
  while (g_next_line < lines.size()) {
    if (!run(lines[g_next_line++])) return;
  }
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window == g_main) {
    switch (message) {
      case WM_CLOSE: ShowWindow(window, SW_HIDE); return 0;
      case WM_QUERYENDSESSION:
        g_endsession += "query\n";
        write_profile_file(L"standin-endsession.txt", g_endsession);
        return TRUE;
      case WM_ENDSESSION:
        if (!wparam || g_ignore_endsession) return 0;
        Sleep(g_save_ms);
        g_endsession += "saved\n";
        write_profile_file(L"standin-endsession.txt", g_endsession);
        ExitProcess(0);
      case WM_ACTIVATE:
        if (!is_child(window))
          LOWORD(wparam) == WA_INACTIVE ? page_loses_focus() : page_gains_focus(window, "activation");
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: page_gains_focus(window, "click"); return 0;
      case WM_CHAR: page_takes_char(window, static_cast<wchar_t>(wparam)); return 0;
      case WM_WINDOWPOSCHANGED: keep_windows_links(); break;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class(const wchar_t* name, COLORREF background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(background);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (auto profile = brivan::environment_variable(L"USERPROFILE")) g_profile = *profile;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc == 3 && wcscmp(argv[1], L"--helper-of") == 0) {
    HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    if (parent) WaitForSingleObject(parent, INFINITE);
    return 0;
  }
  if (argc == 3 && wcscmp(argv[1], L"--update") == 0) {
    run_update(argv[2]);
    return 0;
  }
  const bool child = argc == 3 && wcscmp(argv[1], L"--script-from") == 0;
  if (child) {
    g_next_line = std::wcstoull(argv[2], nullptr, 10);
  } else if (!g_profile.empty()) {
    write_record();
  }
  LocalFree(argv);

  register_class(kMainClass, RGB(0xE8, 0xF1, 0xFD));
  register_class(kSplashClass, RGB(0x00, 0x68, 0xFF));
  poll_script(nullptr, 0, 0, 0);
  SetTimer(nullptr, 0, 50, poll_script);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
