#pragma once
#include <optional>
#include <string>

#include "zalo/zalo_stamp.h"

namespace brivan {

// Nothing when the file cannot be read at all (being replaced, or gone).
std::optional<ZaloStamp> read_zalo_stamp(const std::string& zalo_exe);

}  // namespace brivan
