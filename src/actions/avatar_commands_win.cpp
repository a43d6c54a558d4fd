#include "actions/avatar_commands_win.h"

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "actions/file_dialog_win.h"
#include "actions/popup_win.h"
#include "avatar/avatar_cache_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "state/app_state_win.h"

namespace brivan {
namespace {

constexpr wchar_t kPictureFilter[] = L"Ảnh (*.png;*.jpg;*.jpeg;*.bmp;*.gif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif\0";

// Puts the account's stored picture, or its absence, into the cache; when the
// state is busy, once it is free.
void reload_avatar(const std::string& id) {
  run_with_state([id](AppState& state) {
    if (auto picture = load_avatar(id)) {
      state.avatars.insert(id, std::move(*picture));
    } else {
      state.avatars.remove(id);
    }
    repaint(state);
  });
}

}  // namespace

struct ImportedAvatar {
  std::string id;
  std::optional<std::string> error;
};

void change_avatar(const std::string& id) {
  HWND owner = borrowed_main_window();
  const auto source = choose_existing_file(owner, kPictureFilter, L"Chọn ảnh đại diện");
  if (!source) return;
  std::thread([owner, id, source = *source] {
    // One import at a time: each writes the account's picture through the same
    // temporary file.
    static std::mutex importing;
    std::unique_ptr<ImportedAvatar> result;
    {
      const std::lock_guard lock(importing);
      result = std::make_unique<ImportedAvatar>(ImportedAvatar{id, import_avatar(id, source)});
    }
    if (PostMessageW(owner, WM_APP_AVATAR_IMPORTED, 0, reinterpret_cast<LPARAM>(result.get()))) result.release();
  }).detach();
}

LRESULT on_avatar_imported(LPARAM lparam) {
  const std::unique_ptr<ImportedAvatar> result(reinterpret_cast<ImportedAvatar*>(lparam));
  if (result->error) {
    log_line("Đổi ảnh đại diện lỗi: " + *result->error);
    message_box(borrowed_main_window(), *result->error, MB_ICONWARNING);
    return 0;
  }
  reload_avatar(result->id);
  return 0;
}

void reset_avatar(const std::string& id) {
  DeleteFileW(avatar_path(id).c_str());  // there may be none
  run_with_state([id](AppState& state) {
    state.avatars.remove(id);
    repaint(state);
  });
}

}  // namespace brivan
