// Brivan's entry point: one copy per Windows session, the windows, the
// configuration, the located Zalo.exe, then the message loop.
#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>

#include <memory>

#include "actions/avatar_commands_win.h"
#include "actions/popup_win.h"
#include "actions/settings_menu_win.h"
#include "base/cmdline.h"
#include "base/file_win.h"
#include "base/system_library_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "main/crash_win.h"
#include "main/main_window_win.h"
#include "main/own_profile_win.h"
#include "main/shell_events_win.h"
#include "main/startup_plan.h"
#include "main/startup_trace_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "program/product.h"
#include "program/program_icon_win.h"
#include "session/storage_commands_win.h"
#include "session/zalo_window_events_win.h"
#include "state/app_state_win.h"
#include "storage/storage_worker_win.h"
#include "store/accounts.h"
#include "store/config_store_win.h"
#include "tray/tray_win.h"
#include "ui/keyboard_win.h"
#include "watcher/watcher_win.h"
#include "zalo/locate_zalo_win.h"

namespace brivan {
namespace {

constexpr wchar_t kSingleInstanceMutex[] = L"Local\\MirtelSoftware.Brivan.SingleInstance";

bool started_with(std::u16string_view name) {
  const wchar_t* line = GetCommandLineW();
  return has_switch(split_command_line(reinterpret_cast<const char16_t*>(line)), name);
}

// How long a running copy may leave a second one unanswered before the user is asked.
constexpr UINT kFirstCopyAnswersMs = 10'000;

// A second copy started by the user asks the first one to show its window,
// even from the tray, and leaves. The first one shows itself, so that it also
// knows it is no longer in the tray; this copy, in front as the user just
// started it, lets it come forward. A second copy started with --tray (at
// sign-in, or by Windows after an update) leaves the first one as it is.
// A first one that has not answered for 10 s may be frozen for good, keeping
// every new start waiting on it and its Zalos with it: the user is asked
// whether to end it. True when it was ended: this copy takes over.
bool hand_over_to_running_copy() {
  HWND first = FindWindowW(kMainWindowClass, nullptr);
  if (!first) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(first, &pid);
  DWORD_PTR ignored = 0;
  if (SendMessageTimeoutW(first, WM_NULL, 0, 0, SMTO_NORMAL, kFirstCopyAnswersMs, &ignored)) {
    AllowSetForegroundWindow(pid);
    PostMessageW(first, WM_APP_SHOW_MAIN, 0, 0);
    return false;
  }
  const std::string question =
      "Brivan đang chạy nhưng không phản hồi đã hơn 10 giây.\n\nTắt Brivan đó để mở lại? Zalo của các tài khoản trong "
      "đó cũng sẽ tắt; dữ liệu đã lưu của các tài khoản không mất.";
  if (message_box(nullptr, question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return false;
  const unique_handle frozen(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
  if (!frozen || !TerminateProcess(frozen.get(), 1)) return false;
  WaitForSingleObject(frozen.get(), 10'000);
  return true;
}

void start_gdiplus() {
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);  // kept for the whole run
}

HWND create_tooltip(HWND owner, HINSTANCE instance) {
  // Also what the move's progress bar needs, long before a move can begin.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  const auto init = system_function<decltype(InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx");
  if (!init || !init(&icc)) return nullptr;
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                             0, owner, nullptr, instance, nullptr);
  if (!tip) return nullptr;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = 1;
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
  return tip;
}

int run(HINSTANCE instance) {
  startup_mark("wWinMain");
  // Libraries loaded by name from now on come from System32 only, never from the
  // folder Brivan was started in (a download folder, for the portable zip).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Before the data folder is first looked up, and before any program starts.
  const std::optional<std::string> inside_zalo = take_back_own_profile();
  // Started by a crashed copy, to write its dump from outside.
  if (const auto ended = write_dump_if_asked()) return *ended;
  install_crash_handler();
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // The installer runs this copy once when it removes the program, to drop a
  // start-up entry that would otherwise name a file that is gone.
  if (started_with(u"--forget-startup")) {
    forget_own_startup_entry();
    return 0;
  }
  const bool tray_start = started_with(u"--tray");
  // Started by a copy that crashed: that copy ends first.
  const std::optional<AfterCrash> after_crash = after_crash_start();

  // Held until the process ends.
  SetLastError(ERROR_SUCCESS);
  unique_handle single_instance(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // The frozen copy ended, this one goes on: the mutex it holds marks it the one running now.
    if (tray_start || !hand_over_to_running_copy()) return 0;
  }

  log_line(std::string("=== ") + kProductName + " " + kVersion + " khởi động ===");
  if (inside_zalo) {
    log_line("Brivan được mở từ trong Zalo của tài khoản ở " + *inside_zalo +
             "; dùng lại thư mục của người dùng: " + from_wide(data_dir().wstring()));
  }
  if (data_dir_is_temporary()) {
    log_line("Không tìm thấy thư mục AppData\\Local của người dùng, dữ liệu nằm trong thư mục tạm: " +
             from_wide(data_dir().wstring()));
  }
  // An installer or Windows Update that restarts the computer brings Brivan back,
  // in the tray; a crash or a hang does not restart it this way.
  RegisterApplicationRestart(L"--tray", RESTART_NO_CRASH | RESTART_NO_HANG);
  startup_mark("single instance, log");
  start_gdiplus();
  startup_mark("GDI+");
  // The taskbar's interface is a COM object. The apartment stays for the whole
  // process: the state that holds the object is destroyed after run() returns.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  startup_mark("COM");

  const UINT dpi = GetDpiForSystem();
  register_window_classes(instance, program_icon(GetSystemMetricsForDpi(SM_CXICON, dpi)),
                          program_icon(GetSystemMetricsForDpi(SM_CXSMICON, dpi)));
  startup_mark("icons, window classes");

  const WindowRect rect =
      initial_window_rect(GetDpiForSystem(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND main = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect.x,
                              rect.y, rect.width, rect.height, nullptr, nullptr, instance, nullptr);
  // The first layout gives the pane its real size.
  HWND pane = CreateWindowExW(0, kPaneWindowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              0, 0, 10, 10, main, nullptr, instance, nullptr);

  startup_mark("windows created");

  auto state = std::make_unique<AppState>();
  LoadedConfig loaded = load_config();
  state->config = std::move(loaded.config);
  state->config_unreadable = std::move(loaded.unreadable);
  state->config_stamp = loaded.stamp;
  startup_mark("config.json");
  state->main_window = main;  // a failed write of config.json sets its retry timer there
  finish_interrupted_move(*state);
  use_profiles_dir(state->config.profiles_dir);
  if (state->config.profiles_dir) log_line("Thư mục dữ liệu các tài khoản: " + *state->config.profiles_dir);
  state->zalo_exe = locate_zalo(state->config.zalo_path);
  log_line("Zalo.exe: " + debug_optional_path(state->zalo_exe));
  startup_mark("interrupted move, Zalo.exe located");
  state->dpi = std::max(GetDpiForWindow(main), 96u);
  // Only the tests set this, so that the minutes of resting pass in milliseconds.
  if (const auto ms = environment_variable(L"BRIVAN_TEST_MINUTE_MS")) {
    state->minute = std::chrono::milliseconds(std::max(1, _wtoi(ms->c_str())));
  }
  // Accounts open on their own only when Zalo.exe was found at start.
  if (state->zalo_exe) state->autostart_queue = build_autostart_queue(state->config);
  // After a crash, the accounts that were running open again too.
  for (const std::string& id : after_crash ? after_crash->reopen : std::vector<std::string>{}) {
    const auto& queue = state->autostart_queue;
    if (state->zalo_exe && account_index(state->config.accounts, id) &&
        std::find(queue.begin(), queue.end(), id) == queue.end()) {
      state->autostart_queue.push_back(id);
    }
  }
  fix_selection(state->config);
  state->fonts = std::make_unique<FontSet>(state->dpi);
  state->high_contrast = high_contrast_colours();
  startup_mark("fonts");
  std::vector<std::string> with_pictures;
  for (const Account& account : state->config.accounts) {
    if (has_own_folder(state->config.accounts, account.id)) with_pictures.push_back(account.id);
  }
  // In the past, so that the first automatic open happens on the first tick.
  state->last_autostart = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  state->pane_window = pane;
  state->hidden_in_tray = tray_start;
  app_state_cell().put(std::move(state));

  load_avatars_in_background(std::move(with_pictures));
  register_shell_messages(main);
  if (auto borrowed = borrow_state()) {
    place_pane(*borrowed);
    follow_foreground(*borrowed);
    listen_to_zalo_windows(*borrowed);
  }
  startup_mark("layout");

  if (!tray_start) {
    ShowWindow(main, SW_SHOW);
    startup_mark("shown");
    UpdateWindow(main);
    startup_mark("first paint");
  }
  // The window shows without waiting for the notification area, which answers
  // late when the shell is busy (as at sign-in, when Windows starts Brivan).
  if (auto borrowed = borrow_state()) {
    add_tray_icon(borrowed->tray, main, std::chrono::steady_clock::now());
    // Under Wine the notification area is a window of its own, shown on top of
    // ours with its first icon; below it, ours would not get the front back
    // when a Zalo window that had it is hosted.
    if (GetForegroundWindow() == main) {
      SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (after_crash) {
      show_balloon(borrowed->tray, main, kAfterCrashTitle, "Bản ghi lỗi: " + after_crash->dump);
    }
    startup_mark("tray icon");
  }
  // The first paint does not need the tooltip, nor the common controls it loads.
  if (auto borrowed = borrow_state()) borrowed->tooltip = create_tooltip(main, instance);
  startup_mark("tooltip");
  SetTimer(main, TICK_TIMER, kTickMilliseconds, nullptr);
  start_storage_worker(main);
  startup_mark("storage worker");
  write_startup_trace();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  stop_watcher();
  stop_storage_worker();
  log_line(std::string(kProductName) + " đã thoát");
  return 0;
}

}  // namespace
}  // namespace brivan

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return brivan::run(instance); }
