#pragma once
// Where two folders are from each other as the disk has them: paths name the
// same folder in many ways (junctions, links, substituted drives), and only the
// volume and the file id tell them apart.
#include <windows.h>

#include <filesystem>

#include "storage/profile_move.h"

namespace brivan {

// Where `target` is from `current`, following junctions, links and substituted
// drives to what they name; a target not made yet is placed by its nearest
// existing folder.
FolderPlace folder_place(const std::filesystem::path& current, const std::filesystem::path& target);

}  // namespace brivan
