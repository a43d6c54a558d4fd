#include "actions/avatar_commands_win.h"

#include "actions/file_dialog_win.h"
#include "actions/popup_win.h"
#include "avatar/avatar_cache_win.h"
#include "state/app_state_win.h"
#include "store/data_dir_win.h"
#include "store/log_win.h"

namespace brivan {
namespace {

constexpr wchar_t kPictureFilter[] = L"Ảnh (*.png;*.jpg;*.jpeg;*.bmp;*.gif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif\0";

// Puts the account's stored picture, or its absence, into the cache.
void reload_avatar(const std::string& id) {
  auto state = borrow_state();
  if (!state) return;
  if (auto picture = load_avatar(id)) {
    state->avatars.insert(id, std::move(*picture));
  } else {
    state->avatars.remove(id);
  }
  repaint(*state);
}

}  // namespace

void change_avatar(const std::string& id) {
  HWND owner = borrowed_main_window();
  const auto source = choose_existing_file(owner, kPictureFilter, L"Chọn ảnh đại diện");
  if (!source) return;
  if (const auto error = import_avatar(id, *source)) {
    log_line("Đổi ảnh đại diện lỗi: " + *error);
    message_box(owner, *error, MB_ICONWARNING);
    return;
  }
  reload_avatar(id);
}

void reset_avatar(const std::string& id) {
  DeleteFileW(avatar_path(id).c_str());  // there may be none
  auto state = borrow_state();
  if (!state) return;
  state->avatars.remove(id);
  repaint(*state);
}

}  // namespace brivan
