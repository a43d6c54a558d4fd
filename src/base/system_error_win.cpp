/*
 * Asks FormatMessageW for the system's description of a code and falls back to the number itself.
 */
#include "base/system_error_win.h"

#include "base/wide_win.h"

namespace brivan {

std::string system_error_text(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n ? from_wide(text, n) : "mã lỗi " + std::to_string(code);
  // FormatMessageW allocated this buffer, so it is freed only after the copy; LocalFree accepts
  // null.
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace brivan
