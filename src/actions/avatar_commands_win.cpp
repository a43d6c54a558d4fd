#include "actions/avatar_commands_win.h"

#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

#include "actions/file_dialog_win.h"
#include "actions/popup_win.h"
#include "avatar/avatar_cache_win.h"
#include "base/crash_stack_win.h"
#include "base/ui_tasks_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "state/app_state_win.h"

namespace brivan {
namespace {

constexpr wchar_t kPictureFilter[] = L"Ảnh (*.png;*.jpg;*.jpeg;*.bmp;*.gif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif\0";

// Puts the account's stored picture, or its absence, into the cache.
void reload_avatar(AppState& state, const std::string& id) {
  if (auto picture = load_avatar(id)) {
    state.avatars.insert(id, std::move(*picture));
  } else {
    state.avatars.remove(id);
  }
  repaint(state);
}

void tell_import_failed(const std::string& error) {
  log_line("Đổi ảnh đại diện lỗi: " + error);
  // Once no handler holds the state: the box runs a loop of its own.
  post_ui_task([error] { message_box(borrowed_main_window(), error, MB_ICONWARNING); });
}

}  // namespace

struct ImportedAvatar {
  std::string id;
  std::variant<std::filesystem::path, std::string> prepared;  // the picture's file, or why not
};

void change_avatar(const std::string& id) {
  HWND owner = borrowed_main_window();
  const auto source = choose_existing_file(owner, kPictureFilter, L"Chọn ảnh đại diện");
  if (!source) return;
  try {
    std::thread([owner, id, source = *source] {
      keep_stack_for_crashes();
      auto result = std::make_unique<ImportedAvatar>(ImportedAvatar{id, prepare_avatar(id, source)});
      if (PostMessageW(owner, WM_APP_AVATAR_IMPORTED, 0, reinterpret_cast<LPARAM>(result.get()))) {
        result.release();
      } else if (const auto* file = std::get_if<std::filesystem::path>(&result->prepared)) {
        DeleteFileW(file->c_str());
      }
    }).detach();
  } catch (const std::system_error&) {
    message_box(owner, "Chưa đổi được ảnh đại diện lúc này. Hãy thử lại.", MB_ICONWARNING);
  }
}

LRESULT on_avatar_imported(LPARAM lparam) {
  std::shared_ptr<ImportedAvatar> result(reinterpret_cast<ImportedAvatar*>(lparam));
  if (const auto* error = std::get_if<std::string>(&result->prepared)) {
    tell_import_failed(*error);
    return 0;
  }
  run_with_state([result](AppState& state) {
    const auto& file = std::get<std::filesystem::path>(result->prepared);
    // The account may have been deleted while the picture was read, or its
    // folder be on its way to another drive: neither gets a picture now.
    if (!account_index(state.config.accounts, result->id)) {
      DeleteFileW(file.c_str());
    } else if (state.moving) {
      DeleteFileW(file.c_str());
      tell_import_failed(
          "Đang chuyển dữ liệu các tài khoản, nên chưa đổi được ảnh đại diện. Hãy thử lại khi chuyển xong.");
    } else if (const auto error = store_avatar(result->id, file)) {
      tell_import_failed(*error);
    } else {
      reload_avatar(state, result->id);
    }
  });
  return 0;
}

void load_avatars_in_background(std::vector<std::string> ids) {
  const auto show = [](const std::string& id, AvatarPicture picture) {
    run_with_state([id, shared = std::make_shared<AvatarPicture>(std::move(picture))](AppState& state) {
      if (!account_index(state.config.accounts, id)) return;  // deleted meanwhile
      state.avatars.insert(id, std::move(*shared));
      repaint(state);
    });
  };
  try {
    std::thread([ids, show] {
      keep_stack_for_crashes();
      for (const std::string& id : ids) {
        if (auto picture = load_avatar(id)) {
          post_ui_task([id, shared = std::make_shared<AvatarPicture>(std::move(*picture)), show] {
            show(id, std::move(*shared));
          });
        }
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: read here, as slow as the drive is.
    for (const std::string& id : ids) {
      if (auto picture = load_avatar(id)) show(id, std::move(*picture));
    }
  }
}

void reset_avatar(const std::string& id) {
  DeleteFileW(avatar_path(id).c_str());  // there may be none
  run_with_state([id](AppState& state) {
    state.avatars.remove(id);
    repaint(state);
  });
}

}  // namespace brivan
