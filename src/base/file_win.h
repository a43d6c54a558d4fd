#pragma once
// Whole-file reads and writes through the Win32 file API.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brivan {

std::optional<std::string> read_file(const std::filesystem::path& path);

// Creates or truncates the file, writes all bytes and, when asked, flushes them
// to the disk before returning. False on any failure.
bool write_file(const std::filesystem::path& path, std::string_view bytes, bool flush);

// The environment variable, or nothing when it is unset or empty.
std::optional<std::wstring> environment_variable(const wchar_t* name);

}  // namespace brivan
