#pragma once
// The bytes Windows takes to make a folder a junction (a mount point reparse
// point): FSCTL_SET_REPARSE_POINT's REPARSE_DATA_BUFFER, built here so that
// its layout can be checked byte for byte where no Windows is.
#include <cstdint>
#include <string>
#include <vector>

namespace brivan {

inline constexpr std::uint32_t kMountPointTag = 0xA0000003;  // IO_REPARSE_TAG_MOUNT_POINT

// A junction to `target`, a full path such as "C:\Users\lan\Downloads": the
// name Windows follows ("\??\" before it) and the one it shows, each ended by
// a NUL, after the 8-byte header and the four offsets and lengths. Empty for a
// target too long for a reparse point (16 KB).
std::vector<std::uint8_t> junction_buffer(const std::u16string& target);

}  // namespace brivan
