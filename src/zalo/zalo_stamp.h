#pragma once
// Zalo.exe as read from disk: its size and time, and the version it carries
// (empty when it has none or it cannot be read). Another stamp is another Zalo:
// its installer replaced the file.
#include <string>

#include "store/config.h"

namespace brivan {

struct ZaloStamp {
  FileStamp file;
  std::string version;
  bool operator==(const ZaloStamp&) const = default;
};

}  // namespace brivan
