#pragma once
// The Zalo.exe search against this computer's environment, files and registry.
#include <optional>
#include <string>

namespace brivan {

std::optional<std::string> locate_zalo(const std::optional<std::string>& configured);

}  // namespace brivan
