#pragma once
// What the Windows-side and end-to-end tests share: fresh folders, Brivan.exe
// started with its own data folder, and waiting for windows, files and exits.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/menu_item.h"
#include "base/unique_handle_win.h"
#include "store/config.h"

namespace brivan::test {

using namespace std::chrono_literals;

// Polls until the condition holds; false when the limit passed first.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s,
                std::chrono::milliseconds poll = 25ms);

// A new empty folder under the temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder holding the test programs, Brivan.exe and standin\Zalo.exe.
std::filesystem::path bin_dir();
std::filesystem::path brivan_exe();
std::filesystem::path standin_exe();

// Changes to this process's environment for a child: a value sets the variable,
// nothing removes it. Names compare without regard to letter case.
using EnvChanges = std::vector<std::pair<std::wstring, std::optional<std::wstring>>>;
std::wstring environment_block(const EnvChanges& changes);

// A child process that is ended if it still runs when the object goes away.
class Process {
 public:
  Process(const std::filesystem::path& exe, const std::wstring& arguments, const EnvChanges& changes);
  ~Process();
  Process(Process&&) = default;

  DWORD pid() const { return pid_; }
  HANDLE handle() const { return process_.get(); }
  bool running() const;
  std::optional<DWORD> wait_exit(std::chrono::milliseconds limit = 20s) const;
  void terminate();

 private:
  unique_handle job_;  // closed last: it ends what the program left running
  unique_handle process_;
  DWORD pid_ = 0;
};

// A top-level window with its process and class.
struct TopWindow {
  HWND window;
  DWORD pid;
  std::wstring window_class;
};
// Every top-level window on the desktop, in Z order.
std::vector<TopWindow> top_level_windows();

// The first top-level window of that class owned by the process, shown or not;
// with visible_only, the first shown one (Wine keeps the hidden window of a
// closed menu beside the one that is open, and may list it first).
HWND find_process_window(DWORD pid, const wchar_t* window_class, bool visible_only = false);
// The same, waited for (Brivan makes its tooltip just after its first paint);
// null when none came.
HWND wait_for_process_window(DWORD pid, const wchar_t* window_class);

// Waits until the thread of the shown popup menu window is tracking it (in menu
// mode, with the capture), so that keys posted to it are read by the menu.
bool wait_for_menu_tracking(HWND menu, std::chrono::milliseconds limit = 2s);

// Chooses from a popup menu of the process by the keyboard, as a user would:
// the real pointer goes to the screen's corner (where it highlights nothing),
// `open` is done again until a menu shows, the keys go once it is tracking, and
// after a Right into a submenu the next key waits for the submenu. False when no
// menu came or the submenu did not open.
bool choose_from_menu(DWORD pid, const std::function<void()>& open, const std::vector<WPARAM>& keys);
// The keys that choose `command` in a menu of `items`: Home, a Down for each
// entry before it (the menu passes separators over), Enter.
std::vector<WPARAM> menu_keys(const std::vector<MenuItem>& items, Command command);

// Quits a running Brivan.exe as a user would: closes the main window, and when
// that only hides it in the tray, chooses "Thoát Brivan" from the tray menu;
// answers yes to the question about running sessions. The exit code.
std::optional<DWORD> quit(Process& brivan);

// Brivan.exe running with LOCALAPPDATA pointed at `local_app_data`.
class Brivan {
 public:
  explicit Brivan(const std::filesystem::path& local_app_data, const std::wstring& arguments = L"",
                  EnvChanges more = {});
  ~Brivan();

  Process& process() { return process_; }
  std::filesystem::path data_dir() const { return data_dir_; }
  // Waits for the BrivanMain window with its pane made; null when it did not come.
  HWND wait_for_main_window();
  // The main window once it is shown; nothing when it never is.
  HWND wait_for_shown_main_window();
  std::string log() const;
  // Waits until the log holds the text.
  bool wait_for_log(const std::string& text);
  // Quits as a user would (see quit); the exit code.
  std::optional<DWORD> close();

 private:
  std::filesystem::path data_dir_;
  Process process_;
};

// System colours (COLOR_… indexes) set while it lives and given back after it:
// they are the whole Wine session's. Under Wine a process reads them when it
// starts, so they are set before Brivan starts.
class SystemColoursSet {
 public:
  SystemColoursSet(std::vector<int> indexes, const std::vector<COLORREF>& colours);
  ~SystemColoursSet();
  SystemColoursSet(const SystemColoursSet&) = delete;
  SystemColoursSet& operator=(const SystemColoursSet&) = delete;

 private:
  std::vector<int> indexes_;
  std::vector<COLORREF> before_;
};

std::string read_text(const std::filesystem::path& path);

// A Linux symbolic link at `link` naming `target` while it lives, made from the
// Linux side: Wine cannot make a junction, but shows such a link as a reparse
// point, and follows it as Windows follows a junction.
class LinuxLink {
 public:
  LinuxLink(const std::filesystem::path& link, const std::filesystem::path& target);
  ~LinuxLink();
  LinuxLink(const LinuxLink&) = delete;
  LinuxLink& operator=(const LinuxLink&) = delete;
  bool made() const { return made_; }

 private:
  std::filesystem::path link_;
  bool made_ = false;
};

// Under Wine, a file of /proc for the Linux process that runs `exe_name` (say
// "status" or "stat"): Wine reports little of other processes' times and memory.
// Nothing on Windows, or when no such process runs.
std::optional<std::string> linux_proc_file(const std::string& exe_name, const std::string& file);
// The same file of every such process (up to `most`).
std::vector<std::string> linux_proc_files(const std::string& exe_name, const std::string& file,
                                          std::size_t most = SIZE_MAX);

// A config.json for Brivan under local_app_data\Brivan, with accounts that use
// the stand-in messenger as their Zalo.exe.
void write_config(const std::filesystem::path& local_app_data, const Config& config);
// config.json as Brivan last wrote it under the given LOCALAPPDATA; nothing while
// it is missing or does not read as a configuration.
std::optional<Config> saved_config(const std::filesystem::path& local_app_data);
// The selected account's id in it, as a wait compares it.
std::optional<std::string> saved_selection(const std::filesystem::path& local_app_data);
// The expanded sidebar's row at `position` (rows 56 px apart from y 90, 96 DPI):
// the point of a click on it, a click posted there as the mouse sends it, and
// whether the screen shows the row with the selected row's highlight, and the
// colour of the dot on its avatar's corner.
LPARAM sidebar_row_point(int position);
void click_sidebar_row(HWND main, int position);
bool sidebar_row_selected(HWND main, int position);
COLORREF sidebar_status_dot(HWND main, int position);
// Clicks the expanded sidebar's row at `position` again until config.json
// under local_app_data says account `id` is selected.
bool select_row_until_saved(HWND main, const std::filesystem::path& local_app_data, int position,
                            const std::string& id);
// What the shell sends Brivan when a Zalo window flashes on the taskbar; Wine
// delivers no shell hooks, so the tests post it.
void post_flash(HWND main, HWND zalo);

// A configuration whose accounts, named "Tài khoản " and their id, run the
// stand-in messenger as their Zalo.exe.
Config standin_config(std::initializer_list<const char*> ids);

// How often `part` occurs in `text`, overlapping occurrences included.
std::size_t count(const std::string& text, const std::string& part);

// The folder Brivan gives the account's Zalo as its profile.
std::filesystem::path profile_of(const std::filesystem::path& local_app_data, const std::string& account_id);

// A file of a Zalo profile and whether it is one of Chromium's caches.
struct ProfileFile {
  std::filesystem::path path;
  std::string bytes;
  bool cache;
};
// Writes a Zalo profile below `root` as Electron lays it out (caches, login,
// local storage, IndexedDB) with Zalo's own files beside it, one of them in a
// folder named "Cache"; returns its files.
std::vector<ProfileFile> lay_out_zalo_profile(const std::filesystem::path& root);

// The stand-in's script for an account, in the profile folder Brivan will give it.
void write_standin_script(const std::filesystem::path& local_app_data, const std::string& account_id,
                          const std::string& script);

// What the stand-in recorded at its start: command_line=, cwd= and NAME=value lines.
std::string standin_record(const std::filesystem::path& local_app_data, const std::string& account_id);

// What the stand-in's page made of focus and keys (standin-input.txt): its
// "page" (focused or blurred), "ime" (whether the input method could compose
// when the page last gained focus), "gained" and "lost" (how often), "typed" (the
// characters that reached the page) and "dropped"; empty before the first change.
std::map<std::string, std::string> standin_page(const std::filesystem::path& local_app_data,
                                                const std::string& account_id);

// The stand-in's window (class Chrome_WidgetWin_1) of the process: top-level, or
// embedded in Brivan's pane.
HWND zalo_window(DWORD pid);
// Whether the Zalo window is embedded in the pane: a child of Brivan's host
// window there.
bool embedded_in(HWND zalo, HWND pane);
// The Zalo windows the main window hosts now: embedded in a host of Brivan's
// inside it, or attached (owned by it). Waits until there are `count`: Brivan
// is ready for a test's clicks, whatever its log says.
std::size_t hosted_zalo_windows(HWND main);
bool wait_for_hosted(HWND main, std::size_t count, std::chrono::milliseconds limit = 20s);

// The process ids of the "Đã mở Zalo pid=" lines of a log, in order.
std::vector<DWORD> launched_pids(const std::string& log);

// Whether a process with that id still runs.
bool process_alive(DWORD pid);

// The texts of a window's children joined with "|", such as a message box's
// question and buttons. Message boxes fill them in after they appear.
std::string window_texts(HWND window);

// Screen rectangles, for comparing where windows are.
RECT window_rect(HWND window);
RECT client_rect_on_screen(HWND window);

// The colour on the screen at a point of a window's client area: what was last
// painted there, for tests that wait for a paint.
COLORREF screen_pixel(HWND window, int x, int y);

// Real keystrokes through SendInput, to whichever window is in front: the keys
// go down in order and come up in reverse, as {VK_CONTROL, 'K'} is typed.
void press_keys(std::initializer_list<WORD> keys);
// Real text through SendInput (KEYEVENTF_UNICODE), to the window with the focus.
void type_text(const std::wstring& text);
// A real left click at a point of the screen through SendInput.
void click_at(POINT screen);

}  // namespace brivan::test
