/*
 * Shows the settings menu and carries out the commands that need a dialog, the shell or the
 * registry. Functions that open a window first copy what they need from the borrowed state and let
 * it go, because a menu or message box runs its own message loop. Choosing Zalo.exe changes the
 * state only afterwards, through run_with_state. The start-up switch is not kept in the
 * configuration: the registry value itself is the setting, read afresh each time.
 */
#include "actions/settings_menu_win.h"

#include <windows.h>

#include <string>

#include "actions/file_dialog_win.h"
#include "actions/popup_win.h"
#include "actions/settings_menu.h"
#include "base/wide_win.h"
#include "links.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/quiet.h"
#include "zalo/locate_zalo_win.h"

namespace brivan {
namespace {

// Under HKEY_CURRENT_USER, so the entry concerns this user alone.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Brivan";
// Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
// second null that closes the list.
constexpr wchar_t kZaloFilter[] = L"Zalo.exe\0Zalo*.exe\0Ứng dụng (*.exe)\0*.exe\0";

std::string program_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that does not fit returns the full buffer size, so only a smaller count is a whole
    // path. The buffer grows 260, 520, 1040 and so on until it fits.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return from_wide(path.c_str(), n);
    path.resize(path.size() * 2);
  }
}

// The borrowed state ends with this function, before show_about opens its box.
std::string about() {
  auto state = borrow_state();
  const std::optional<std::string> zalo = state ? state->zalo_exe : std::nullopt;
  return about_text(zalo, from_wide(data_dir().wstring()), BRIVAN_HOME_URL);
}

}  // namespace

bool startup_entry_present() {
  DWORD size = 0;
  // Asks for the size alone. An entry for another copy of the program counts as present too; a
  // value that is not REG_SZ does not.
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

void write_startup_entry() {
  const std::wstring data = to_wide(run_entry_value(program_path()));
  // The size is in bytes and includes the terminating null: 10 characters make 22 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, data.c_str(),
                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void delete_startup_entry() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue); }

void forget_own_startup_entry() {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return;
  }
  // One character more than the reported size. If the value has outgrown even that by the second
  // read, the read fails and the entry stays.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
      ERROR_SUCCESS) {
    return;
  }
  value.resize(wcslen(value.c_str()));
  const std::wstring own = to_wide(run_entry_value(program_path()));
  // Windows compares paths without regard to case.
  if (CompareStringOrdinal(value.c_str(), -1, own.c_str(), -1, TRUE) == CSTR_EQUAL) delete_startup_entry();
}

Command settings_menu(int x, int y) {
  SettingsMenuState settings;
  HWND main = nullptr;
  if (auto state = borrow_state()) {
    main = state->main_window;
    const Config& c = state->config;
    // Filled by position: these four must follow the member order of SettingsMenuState, where
    // swapped bools would still compile. The members left out take their defaults until set below.
    settings = {c.notify, c.hide_content, c.close_to_tray, c.embed};
    settings.quiet_hours = c.quiet_hours && c.quiet_hours->enabled;
    settings.quiet_hours_label = quiet_hours_label(c);
  } else {
    return Command::None;
  }
  settings.starts_with_windows = startup_entry_present();
  return popup_menu(main, settings_menu_items(settings), x, y);
}

void toggle_startup_entry() {
  // Decides by the registry as it is now, not by what the menu showed when it opened.
  if (startup_entry_present()) {
    delete_startup_entry();
  } else {
    write_startup_entry();
  }
}

void show_duplicate_notification_hint() {
  HWND main = borrowed_main_window();
  message_box(main, kDuplicateNotificationHintText, MB_ICONINFORMATION);
  shell_open(main, kNotificationSettingsUri);
}

void show_shortcuts() {
  std::vector<std::string> refused;
  // Without the state the list stays empty and the plain help is shown.
  if (auto state = borrow_state()) refused = state->refused_keys;
  message_box(borrowed_main_window(), shortcut_help_text(refused), MB_ICONINFORMATION);
}

void open_data_folder() { open_folder(borrowed_main_window(), data_dir()); }

void show_licence() { message_box(borrowed_main_window(), licence_text(), MB_ICONINFORMATION); }

void show_about() { message_box(borrowed_main_window(), about(), MB_ICONINFORMATION); }

void open_page(const char* address) { shell_open(borrowed_main_window(), address); }

void choose_zalo_exe() {
  const auto chosen = choose_existing_file(borrowed_main_window(), kZaloFilter, L"Chọn file Zalo.exe");
  if (!chosen) return;
  const std::string path = from_wide(chosen->wstring());
  run_with_state([path](AppState& state) {
    state.config.zalo_path = path;
    config_changed(state);
    // The configuration keeps the path as chosen, while zalo_exe takes what locate_zalo makes of
    // it. The repaint comes last so that it sees both.
    state.zalo_exe = locate_zalo(path);
    log_line("Người dùng chọn Zalo.exe: " + path);
    repaint(state);
  });
}

}  // namespace brivan
