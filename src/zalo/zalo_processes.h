#pragma once
// Which processes of a session's job are Zalo's: those whose program lies in the
// folder of the Zalo.exe that was started (Zalo's helpers live there too). A
// browser, Word or a viewer that a chat opened runs in the job as well, and is
// the user's, not Zalo's.
#include <string>
#include <vector>

namespace brivan {

// Whether the program at `image_path` is in `zalo_folder` or below it; Windows
// paths, compared as Windows compares them (letter case aside, either slash).
bool is_zalo_program(const std::string& image_path, const std::string& zalo_folder);

// "{id}: để lại {n} chương trình do Zalo mở ({names})": the programs a chat
// opened, left running when the account's Zalo ends.
std::string left_programs_line(const std::string& id, const std::vector<std::string>& names);

}  // namespace brivan
