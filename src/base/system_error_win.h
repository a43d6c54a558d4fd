#pragma once
// The operating system's own words for an error code.
#include <windows.h>

#include <string>

namespace brivan {

// The system's description of the code, without its line end; "mã lỗi N" when
// the system has none.
std::string system_error_text(DWORD code);

}  // namespace brivan
