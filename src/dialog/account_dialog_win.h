#pragma once
// The small modal window that asks for an account's name and colour.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace brivan {

inline constexpr wchar_t kDialogClass[] = L"BrivanDialog";

struct AccountDialogResult {
  std::string name;  // trimmed, never empty
  std::uint64_t colour = 0;
};

// Blocks until the dialog closes, with the owner disabled meanwhile. Nothing
// when it was cancelled. Does not touch the state, so callers must not hold it.
std::optional<AccountDialogResult> account_dialog(HWND owner, const std::string& title, const std::string& name,
                                                  std::uint64_t colour, const std::string& confirm_label);

}  // namespace brivan
