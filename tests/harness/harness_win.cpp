#include "harness/harness_win.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "store/config_store_win.h"

namespace brivan::test {

// The condition is tested before the clock, so it runs at least once even with a limit of zero,
// and once more after the last sleep. It may therefore have side effects, such as storing the
// window it found or clicking again. The limit does not interrupt a running condition: with a
// nested wait inside, the whole can overrun by that inner wait.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

// The process id keeps test programs running side by side apart, the counter keeps the folders
// within one program apart. Process ids are used again, so a folder left by an earlier run is
// removed first. Failing to remove is ignored, failing to create throws.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  path_ = std::filesystem::path(base) /
          (L"brivan-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  std::filesystem::create_directories(path_);
}

// A file still held open can keep the folder from going; the error is swallowed because a
// destructor must not throw. Declare the TempDir before the Brivan that uses it, so that Brivan
// has ended by the time its folder is deleted.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path bin_dir() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path();
}

std::filesystem::path brivan_exe() { return bin_dir() / L"Brivan.exe"; }
std::filesystem::path standin_exe() { return bin_dir() / L"standin" / L"Zalo.exe"; }

// Starts from this process's own environment and applies the changes in order, so of two changes
// to one name the later wins. A change without a value removes the variable. Names are compared
// without regard to case, as Windows does.
std::wstring environment_block(const EnvChanges& changes) {
  std::vector<std::wstring> entries;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* p = current; *p; p += wcslen(p) + 1) entries.emplace_back(p);
  FreeEnvironmentStringsW(current);

  const auto name_of = [](const std::wstring& entry) {
    // "=C:=C:\dir" entries keep their leading "=" in the name.
    return entry.substr(0, entry.find(L'=', 1));
  };
  for (const auto& [name, value] : changes) {
    std::erase_if(entries, [&](const std::wstring& e) { return _wcsicmp(name_of(e).c_str(), name.c_str()) == 0; });
    if (value) entries.push_back(name + L"=" + *value);
  }
  // The layout CreateProcessW expects: each entry ends with a null and one more null ends the
  // block, so "A=1" and "B=2" become A=1\0B=2\0\0.
  std::wstring block;
  for (const std::wstring& e : entries) block += e + L'\0';
  block += L'\0';
  return block;
}

// If the program cannot be started nothing is thrown: process_ stays empty, running() is false and
// wait_exit() gives nothing.
Process::Process(const std::filesystem::path& exe, const std::wstring& arguments, const EnvChanges& changes) {
  std::wstring command = L"\"" + exe.wstring() + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  std::wstring env = environment_block(changes);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Everything the program starts runs in a job that ends with this object: a
  // program a stand-in opened, which Brivan rightly leaves running, must not
  // outlive the test and hold the test run's output open.
  job_.reset(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  // Started suspended, so that it is in the job before its first instruction runs; a child started
  // before the assignment would stay outside the job and outlive it. The command line is passed as
  // a writable buffer because CreateProcessW may change it in place.
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE,
                     CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, env.data(), nullptr, &si, &pi)) {
    process_.reset(pi.hProcess);
    unique_handle thread(pi.hThread);
    pid_ = pi.dwProcessId;
    AssignProcessToJobObject(job_.get(), process_.get());
    ResumeThread(thread.get());
  }
}

// Ends the program itself; whatever it started ends when the job's handle closes with this object.
Process::~Process() { terminate(); }

bool Process::running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

// Nothing comes back both for a program that never started and for one still running at the limit.
// Waiting on the handle first matters: GetExitCodeProcess also succeeds for a running process and
// then gives STILL_ACTIVE, which looks like an exit code.
std::optional<DWORD> Process::wait_exit(std::chrono::milliseconds limit) const {
  if (!process_ || WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

// TerminateProcess returns before the process is gone, so its end is awaited, for at most 5 s;
// after that its files can be deleted. A program that has already ended keeps its own exit code.
void Process::terminate() {
  if (running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

std::vector<TopWindow> top_level_windows() {
  std::vector<TopWindow> all;
  // The callback has no captures, which lets it convert to the plain function pointer EnumWindows
  // takes; the list travels through the LPARAM instead.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        TopWindow w{window, 0, {}};
        GetWindowThreadProcessId(window, &w.pid);
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        w.window_class = name;
        reinterpret_cast<std::vector<TopWindow>*>(param)->push_back(std::move(w));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

// Each call to FindWindowExW goes on after the window found last, until one belongs to the process
// or none is left.
HWND find_process_window(DWORD pid, const wchar_t* window_class, bool visible_only) {
  // Only the windows of the class are looked at, so that a tight poll stays cheap.
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, window_class, nullptr));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid && (!visible_only || IsWindowVisible(w))) return w;
  }
  return nullptr;
}

HWND wait_for_process_window(DWORD pid, const wchar_t* window_class) {
  HWND window = nullptr;
  wait_until([&] { return (window = find_process_window(pid, window_class)) != nullptr; });
  return window;
}

std::string read_text(const std::filesystem::path& path) { return read_file(path).value_or(""); }

namespace {

// Wine's own: the Linux path of a Windows one.
std::optional<std::wstring> linux_path(const std::filesystem::path& path) {
  using Fn = char*(CDECL*)(const wchar_t*);
  // Looked up while running because only Wine's kernel32 exports it. On Windows the lookup gives
  // null, the path comes back as nothing, and LinuxLink makes no link.
  const auto convert = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix_path = convert ? convert(std::filesystem::absolute(path).c_str()) : nullptr;
  if (!unix_path) return std::nullopt;
  std::wstring out = to_wide(unix_path);
  // The string comes from the process heap and is the caller's to free, after it has been copied
  // to out.
  HeapFree(GetProcessHeap(), 0, unix_path);
  return out;
}

}  // namespace

namespace {

// Runs a Linux program, which Wine starts as it starts a Windows one.
void run_linux(const wchar_t* program, std::wstring command) {
  // Neither a failed start nor the exit code is reported, so a caller has to look for the result
  // itself, as LinuxLink does with is_link.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
  const unique_handle process(info.hProcess), thread(info.hThread);
  WaitForSingleObject(process.get(), 10000);
}

bool is_link(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the reparse bit among them; without the first test a
  // missing path would count as a link.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

LinuxLink::LinuxLink(const std::filesystem::path& link, const std::filesystem::path& target) : link_(link) {
  const auto from = linux_path(link), to = linux_path(target);
  if (!from || !to) return;
  // ln takes the target first and the link second. Both are quoted, as the paths may hold spaces.
  run_linux(L"Z:\\bin\\ln", L"ln -s \"" + *to + L"\" \"" + *from + L"\"");
  // Wine may tell of the Linux program's end before its work shows.
  made_ = wait_until([&] { return is_link(link); }, 5s);
}

LinuxLink::~LinuxLink() {
  // Removed from the Linux side too: Windows' ways of deleting a folder would
  // follow the link into what it names.
  if (const auto path = linux_path(link_); path && made_) run_linux(L"Z:\\bin\\rm", L"rm \"" + *path + L"\"");
}

Brivan::Brivan(const std::filesystem::path& local_app_data, const std::wstring& arguments, EnvChanges more)
    : data_dir_(local_app_data / L"Brivan"), process_([&] {
        // Put in front of the caller's changes: environment_block applies them in order, so a
        // LOCALAPPDATA among them would still win. data_dir_ would not follow it.
        more.insert(more.begin(), {L"LOCALAPPDATA", local_app_data.wstring()});
        return Process(brivan_exe(), arguments, more);
      }()) {}

// For a test that left early, say by a failed ASSERT: Brivan is still asked to quit properly.
// After an explicit close() the process has ended and nothing happens.
Brivan::~Brivan() {
  if (process_.running()) close();
}

HWND Brivan::wait_for_main_window() {
  // The main window is listed from the start of its creation; its pane is made
  // while it is created, so a window with its pane is one a test may use.
  HWND found = nullptr;
  wait_until([&] {
    found = find_process_window(process_.pid(), L"BrivanMain");
    return found && FindWindowExW(found, nullptr, L"BrivanPane", nullptr);
  });
  // Checked again because found may hold a window without its pane when the wait ran out.
  return found && FindWindowExW(found, nullptr, L"BrivanPane", nullptr) ? found : nullptr;
}

HWND Brivan::wait_for_shown_main_window() {
  HWND main = wait_for_main_window();
  return main && wait_until([&] { return IsWindowVisible(main) != FALSE; }) ? main : nullptr;
}

std::string Brivan::log() const { return read_text(data_dir_ / L"log.txt"); }

bool Brivan::wait_for_log(const std::string& text) {
  // Searches the whole log, so a line written before the call counts too. To wait for a repeated
  // line, poll count() for the next number instead.
  return wait_until([&] { return log().find(text) != std::string::npos; });
}

// Gives Brivan's own exit code, or nothing when it had to be killed.
std::optional<DWORD> Brivan::close() { return quit(process_); }

// A menu's window can be visible before its loop takes keys. Menu mode together with a mouse
// capture in the menu's thread is taken as the sign that the loop runs.
bool wait_for_menu_tracking(HWND menu, std::chrono::milliseconds limit) {
  return wait_until(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(menu, nullptr), &info) && (info.flags & GUI_INMENUMODE) &&
               info.hwndCapture;
      },
      limit);
}

namespace {

// Files of /proc report no size, so they are read until they end.
std::string read_to_end(const std::wstring& path) {
  // Sharing for writing lets the file be read while another program still has it open to write.
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (file && ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  return text;
}

}  // namespace

// Looks through Wine's Z: drive for Linux processes whose command line contains exe_name and reads
// the named file of each, in the order the folder lists them, until it has enough. Without /proc
// the list is empty. A file that cannot be read adds an empty text, so the number of texts is
// still the number of processes found.
std::vector<std::string> linux_proc_files(const std::string& exe_name, const std::string& file, std::size_t most) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::vector<std::string> texts;
  do {
    // Processes are the entries named by a number; /proc holds other files and folders too.
    if (!iswdigit(found.cFileName[0])) continue;
    const std::wstring dir = std::wstring(L"Z:\\proc\\") + found.cFileName;
    // The command line separates its arguments with nulls. read_to_end appends by length, so the
    // search sees all of them and not just the first.
    if (read_to_end(dir + L"\\cmdline").find(exe_name) == std::string::npos) continue;
    texts.push_back(read_to_end(dir + L"\\" + to_wide(file)));
  } while (texts.size() < most && FindNextFileW(search, &found));
  FindClose(search);
  return texts;
}

std::optional<std::string> linux_proc_file(const std::string& exe_name, const std::string& file) {
  std::vector<std::string> texts = linux_proc_files(exe_name, file, 1);
  if (texts.empty()) return std::nullopt;
  return std::move(texts[0]);
}

// Opens a menu through the caller's function and steers it with keys. The function may be called
// several times, until a menu shows and tracks, so it must bear repeating. True means that the
// keys were posted, not that the command has run.
bool choose_from_menu(DWORD pid, const std::function<void()>& open, const std::vector<WPARAM>& keys) {
  // Moves the pointer to the screen's corner, since a pointer resting over the menu can highlight
  // another item than the keys reach.
  SetCursorPos(0, 0);
  const auto menus_shown = [pid] {
    int n = 0;
    for (const TopWindow& w : top_level_windows())
      n += w.pid == pid && w.window_class == L"#32768" && IsWindowVisible(w.window);
    return n;
  };
  HWND menu = nullptr;
  const bool opened = wait_until([&] {
    open();
    return wait_until([&] { return (menu = find_process_window(pid, L"#32768", true)) != nullptr; }, 2s) &&
           wait_for_menu_tracking(menu);
  });
  if (!opened) return false;
  for (const WPARAM key : keys) {
    const int shown = menus_shown();
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    // Right opens a submenu, which is a further window of class #32768. The next key waits until
    // one more menu is shown than before, or it would act on the parent menu.
    if (key == VK_RIGHT && !wait_until([&] { return menus_shown() > shown; }, 2s)) return false;
  }
  return true;
}

// Closes the main window, then answers whatever Brivan shows until its process ends: Yes to a
// message box, the last item to an open tray menu, and a right click on the tray icon when the
// window has merely hidden. So it works with closing to the tray switched on or off. When time
// runs out, the steps taken are printed to stderr and the process is killed.
std::optional<DWORD> quit(Process& brivan) {
  HWND main = nullptr;
  wait_until([&] { return (main = find_process_window(brivan.pid(), L"BrivanMain")) != nullptr; });
  if (main) PostMessageW(main, WM_CLOSE, 0, 0);
  using Clock = std::chrono::steady_clock;
  // Both start at the clock's epoch, so the first tray click and the first keys are not held back
  // by the pauses below.
  Clock::time_point menu_asked{}, keys_sent{};
  HWND answered = nullptr;
  std::string seen;  // what each step found, printed when Brivan does not end
  const auto start = Clock::now();
  const auto note = [&](const char* what) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    seen += std::to_string(ms) + " ms: " + what + "\n";
  };
  const bool ended = wait_until([&] {
    if (!brivan.running()) return true;
    const auto now = Clock::now();
    HWND box = find_process_window(brivan.pid(), L"#32770");
    HWND menu = find_process_window(brivan.pid(), L"#32768");
    if (box && IsWindowVisible(box)) {
      // One answer for each box: while the answered one is still closing, later rounds see the
      // same handle and send nothing more.
      if (box != answered) {
        PostMessageW(box, WM_COMMAND, IDYES, 0);  // the question about running sessions
        note("question answered");
      }
      answered = box;
    } else if (menu && IsWindowVisible(menu)) {
      // "Thoát Brivan" is the last item of the tray menu; the keys go once the
      // menu is tracking.
      if (now - keys_sent > 1s && wait_for_menu_tracking(menu)) {
        // With no item highlighted, Up wraps round to the last one and Return chooses it. Keys
        // that had no effect are sent again after a second.
        PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        keys_sent = now;
        note("tray menu: last item chosen");
      }
    } else if (main && !IsWindowVisible(main) && now - menu_asked > 2s) {
      PostMessageW(main, WM_APP + 10, 0, WM_RBUTTONUP);  // a right click on the tray icon
      menu_asked = now;
      note("tray menu asked");
    }
    return false;
  });
  if (!ended) {
    note(main && IsWindowVisible(main) ? "main window still shown" : "main window hidden");
    std::fprintf(stderr, "Brivan did not end when asked to quit:\n%s", seen.c_str());
  }
  // Read before terminate(), whose forced end would give the exit code 1 and pass for Brivan's
  // own.
  auto code = brivan.wait_exit(std::chrono::milliseconds(0));
  brivan.terminate();
  return code;
}

void write_config(const std::filesystem::path& local_app_data, const Config& config) {
  // Usually called before Brivan's first start, when its folder does not exist yet.
  std::filesystem::create_directories(local_app_data / L"Brivan");
  save_config_to(local_app_data / L"Brivan", config);
}

std::optional<Config> saved_config(const std::filesystem::path& local_app_data) {
  return parse_config(read_text(local_app_data / L"Brivan" / L"config.json")).config;
}

std::optional<std::string> saved_selection(const std::filesystem::path& local_app_data) {
  const auto config = saved_config(local_app_data);
  // Nothing stands both for a configuration that could not be had and for one without a selection.
  return config ? config->selected : std::nullopt;
}

// Home goes to the first item, then one Down for each item before the wanted one. Items with
// Command::None cost no key, as the highlight skips them: for A, None, B the way to B is Home,
// Down, Return. The command must be in the list; otherwise the keys step past the last item and
// Return chooses some other one.
std::vector<WPARAM> menu_keys(const std::vector<MenuItem>& items, Command command) {
  std::vector<WPARAM> keys{VK_HOME};
  for (const MenuItem& item : items) {
    if (item.command == command) break;
    if (item.command != Command::None) keys.push_back(VK_DOWN);
  }
  keys.push_back(VK_RETURN);
  return keys;
}

// Client coordinates at 96 DPI: rows start at y 90 and are 56 px apart, and 26 px down is near a
// row's middle. Position 1 gives 90 + 56 + 26 = 172.
LPARAM sidebar_row_point(int position) { return MAKELPARAM(120, 90 + 56 * position + 26); }

// Posted straight to the window, so neither the real pointer nor the foreground matters; click_at
// is the real click.
void click_sidebar_row(HWND main, int position) {
  PostMessageW(main, WM_MOUSEMOVE, 0, sidebar_row_point(position));
  PostMessageW(main, WM_LBUTTONUP, 0, sidebar_row_point(position));
}

// Compares one background pixel near the row's left edge, (15, 118) for row 0, with the selected
// row's colour. It is read from the screen, so the window must be shown and uncovered there.
bool sidebar_row_selected(HWND main, int position) {
  return screen_pixel(main, 15, 90 + 56 * position + 28) == RGB(0xEE, 0xF0, 0xFF);
}

COLORREF sidebar_status_dot(HWND main, int position) { return screen_pixel(main, 52, 90 + 56 * position + 40); }

bool select_row_until_saved(HWND main, const std::filesystem::path& local_app_data, int position,
                            const std::string& id) {
  // Each round clicks again and gives the save 2 s, since the configuration is written a moment
  // after the change and a click may come before the window is ready for it.
  return wait_until([&] {
    click_sidebar_row(main, position);
    return wait_until([&] { return saved_selection(local_app_data) == id; }, 2s);
  });
}

void post_flash(HWND main, HWND zalo) {
  // Registering the same name gives the same message number in each process of the session, so
  // this matches the number the shell's own notices carry.
  PostMessageW(main, RegisterWindowMessageW(L"SHELLHOOK"), HSHELL_FLASH, reinterpret_cast<LPARAM>(zalo));
}

std::filesystem::path profile_of(const std::filesystem::path& local_app_data, const std::string& account_id) {
  // The id is UTF-8; a path made from the plain string would read it in the system's code page.
  return local_app_data / L"Brivan" / L"profiles" / std::filesystem::u8path(account_id);
}

std::vector<ProfileFile> lay_out_zalo_profile(const std::filesystem::path& root) {
  const std::filesystem::path chromium = root / L"AppData" / L"Roaming" / L"ZaloPC";
  const std::filesystem::path zalo = root / L"AppData" / L"Local" / L"ZaloPC" / L"12345";
  // The flag marks what may be thrown away as cache: 140000 bytes flagged, 27100 to keep. Two
  // entries catch a rule that goes by folder name alone: photo.jpg lies in a folder called Cache
  // but must stay, and Service Worker holds both kinds.
  const std::vector<ProfileFile> files = {
      {chromium / L"Preferences", std::string(100, 'x'), false},
      {chromium / L"Local Storage" / L"leveldb" / L"000003.log", std::string(3000, 'L'), false},
      {chromium / L"IndexedDB" / L"file__0.indexeddb.leveldb" / L"000005.ldb", std::string(5000, 'I'), false},
      {chromium / L"Network" / L"Cookies", std::string(2000, 'C'), false},
      {chromium / L"Cache" / L"Cache_Data" / L"data_1", std::string(40000, 'x'), true},
      {chromium / L"Cache" / L"Cache_Data" / L"f_000001", std::string(60000, 'x'), true},
      {chromium / L"Code Cache" / L"js" / L"index", std::string(20000, 'x'), true},
      {chromium / L"GPUCache" / L"data_0", std::string(10000, 'x'), true},
      {chromium / L"Service Worker" / L"CacheStorage" / L"abc" / L"index", std::string(10000, 'x'), true},
      {chromium / L"Service Worker" / L"Database" / L"000001.log", std::string(1000, 'D'), false},
      {zalo / L"msg.db", std::string(7000, 'M'), false},
      {zalo / L"Cache" / L"photo.jpg", std::string(9000, 'P'), false},
  };
  for (const ProfileFile& f : files) {
    std::filesystem::create_directories(f.path.parent_path());
    write_file(f.path, f.bytes, false);
  }
  return files;
}

void write_standin_script(const std::filesystem::path& local_app_data, const std::string& account_id,
                          const std::string& script) {
  const auto profile = profile_of(local_app_data, account_id);
  std::filesystem::create_directories(profile);
  // The stand-in reads the file now and then; a write that meets its read is
  // refused (sharing) and tried again, never lost.
  wait_until([&] { return write_file(profile / L"standin.txt", script, false); }, std::chrono::seconds(5));
}

std::string standin_record(const std::filesystem::path& local_app_data, const std::string& account_id) {
  return read_text(profile_of(local_app_data, account_id) / L"standin-record.txt");
}

// Reads lines of the form key=value, split at the first "=", so "typed=a=b" gives "a=b" for typed.
// A last line without its line break is left out, as it may be half written. A key that is missing
// reads as empty through the map's [].
std::map<std::string, std::string> standin_page(const std::filesystem::path& local_app_data,
                                                const std::string& account_id) {
  std::map<std::string, std::string> page;
  const std::string text = read_text(profile_of(local_app_data, account_id) / L"standin-input.txt");
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (const auto eq = line.find('='); eq != std::string::npos) page[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return page;
}

// Pids come in the order of the log, so the index tells which launch it was, and a restarted
// account adds one at the end. Those of ended processes stay in the list. stoul stops at the first
// character after the digits.
std::vector<DWORD> launched_pids(const std::string& log) {
  std::vector<DWORD> pids;
  const std::string marker = "Đã mở Zalo pid=";
  for (auto at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    pids.push_back(std::stoul(log.substr(at + marker.size())));
  }
  return pids;
}

bool process_alive(DWORD pid) {
  unique_handle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
  // The wait is what decides: a process that has ended can still be opened while someone holds a
  // handle to it, but it is signalled then.
  return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

RECT window_rect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT client_rect_on_screen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  // A RECT is laid out as two POINTs, so both corners are converted in one call.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// An id "a" gets the name "Tài khoản a", which tests look for in the log.
Config standin_config(std::initializer_list<const char*> ids) {
  Config c;
  for (const char* id : ids) c.accounts.push_back({id, std::string("Tài khoản ") + id});
  c.zalo_path = from_wide(standin_exe().wstring());
  return c;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Goes on one byte after each match, so overlapping matches count: "aa" is in "aaa" twice.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Texts of the child windows at any depth, each followed by "|"; the window's own title is not
// among them.
std::string window_texts(HWND window) {
  std::string text;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM p) -> BOOL {
        wchar_t t[1024] = {};
        GetWindowTextW(child, t, 1024);
        *reinterpret_cast<std::string*>(p) += from_wide(t) + "|";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

SystemColoursSet::SystemColoursSet(std::vector<int> indexes, const std::vector<COLORREF>& colours)
    : indexes_(std::move(indexes)) {
  // The old colours are kept before the change, which affects the whole desktop and not just this
  // process; the destructor puts them back. The colours passed in must be at least as many as the
  // indexes, whose number is used for both.
  for (int i : indexes_) before_.push_back(GetSysColor(i));
  SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), colours.data());
}

SystemColoursSet::~SystemColoursSet() {
  SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), before_.data());
}

// Takes client coordinates but reads the screen, so it sees what the user sees, including windows
// of other processes embedded there or lying on top. A point off the screen gives CLR_INVALID.
COLORREF screen_pixel(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// The top-level or child window of class Chrome_WidgetWin_1 that belongs to the process.
bool embedded_in(HWND zalo, HWND pane) {
  // Embedding means exactly two steps up: the Zalo window, a BrivanHost, the pane. An attached
  // window has no such host and gives false.
  HWND host = GetParent(zalo);
  wchar_t name[32] = {};
  return host && GetParent(host) == pane && GetClassNameW(host, name, 32) && wcscmp(name, L"BrivanHost") == 0;
}

// Counts both display modes: embedded windows sit directly in a BrivanHost somewhere below the
// main window, attached ones are top-level windows owned by it. The parent's class is checked
// because the enumeration goes through all depths.
std::size_t hosted_zalo_windows(HWND main) {
  struct Count {
    HWND main;
    std::size_t n = 0;
  } c{main};
  EnumChildWindows(
      main,
      [](HWND w, LPARAM p) {
        auto* count = reinterpret_cast<Count*>(p);
        wchar_t name[32] = {}, host[32] = {};
        if (GetClassNameW(w, name, 32) && wcscmp(name, L"Chrome_WidgetWin_1") == 0 &&
            GetClassNameW(GetParent(w), host, 32) && wcscmp(host, L"BrivanHost") == 0) {
          ++count->n;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&c));
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"Chrome_WidgetWin_1", nullptr));) {
    if (GetWindow(w, GW_OWNER) == main) ++c.n;
  }
  return c.n;
}

bool wait_for_hosted(HWND main, std::size_t count, std::chrono::milliseconds limit) {
  return wait_until([&] { return hosted_zalo_windows(main) == count; }, limit);
}

// Looks among the top-level windows first, where a Zalo is before it is embedded or while
// attached, then inside Brivan's pane. Null means the process has no such window yet, so callers
// poll.
HWND zalo_window(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } s{pid, nullptr};
  const auto visit = [](HWND w, LPARAM p) -> BOOL {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t cls[64];
    if (owner == s->pid && GetClassNameW(w, cls, 64) && wcscmp(cls, L"Chrome_WidgetWin_1") == 0) {
      s->found = w;
      return FALSE;
    }
    return TRUE;
  };
  EnumWindows(visit, reinterpret_cast<LPARAM>(&s));
  if (!s.found) {
    // Embedded windows are in the pane, not top-level.
    HWND main = FindWindowW(L"BrivanMain", nullptr);
    HWND pane = main ? FindWindowExW(main, nullptr, L"BrivanPane", nullptr) : nullptr;
    if (pane) EnumChildWindows(pane, visit, reinterpret_cast<LPARAM>(&s));
  }
  return s.found;
}

// Presses in the given order and lets go in reverse, as for a chord: Ctrl and K give Ctrl down, K
// down, K up, Ctrl up. Sent in one call, so that no other input falls in between. The keys go to
// whatever has the keyboard.
void press_keys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD key, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = flags;
    inputs.push_back(in);
  };
  for (WORD k : keys) add(k, 0);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) add(*it, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void type_text(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    // Each UTF-16 unit is sent as a down and an up carrying the character itself, so "à" arrives
    // whatever the keyboard layout is.
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = c;
      in.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(in);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void click_at(POINT screen) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3]{};
  for (INPUT& in : inputs) {
    in.type = INPUT_MOUSE;
    // Absolute positions divide the primary screen into 65536 steps. The extra 1 makes up for
    // rounding down on the way back: at x 100 of 1920, MulDiv gives 3413, which maps back to 99.99
    // and so pixel 99, while 3414 maps to 100.02 and so pixel 100.
    in.mi.dx = MulDiv(screen.x, 65536, w) + 1;
    in.mi.dy = MulDiv(screen.y, 65536, h) + 1;
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
  }
  inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

}  // namespace brivan::test
