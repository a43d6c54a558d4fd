#pragma once
// The account's Desktop, Documents, Downloads, Pictures, Videos and Music.
// Windows finds them from the profile, which Brivan points into the account's
// folder: what Zalo saves there (received files, "Save as") would sit where the
// user never looks, and go with the account. Each is made a junction to the
// user's own folder instead; one that already holds files is left as it is.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brivan {

// Before Zalo starts: each folder missing, or empty, becomes a junction to the
// user's own; where no junction can be made (Wine cannot), a plain folder.
// Why junctions could not be made, the first time in this run; nothing else.
std::optional<std::string> link_user_folders(const std::filesystem::path& profile);

// Whether `name` is one of those folders' names.
bool is_user_folder_name(const std::filesystem::path& name);

// The user's files still inside the account's folder: in its own folders of
// those names that are not junctions.
struct UserFiles {
  std::uint64_t files = 0, bytes = 0;
  std::vector<std::string> folders;  // the names of those that hold them
};
UserFiles user_files_in(const std::filesystem::path& profile);

// The user's own Downloads folder; nothing when Windows does not say.
std::optional<std::filesystem::path> users_downloads();

// Moves those files into `destination` (made, one folder per name); why not
// all of them could go, or nothing when they did.
std::optional<std::string> move_user_files(const std::filesystem::path& profile,
                                           const std::filesystem::path& destination);

}  // namespace brivan
