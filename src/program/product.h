#pragma once
// The names the program shows of itself.
#include "version.h"

namespace brivan {

inline constexpr char kProductName[] = "Brivan";
inline constexpr char kVersion[] = BRIVAN_VERSION_TEXT;
inline constexpr char kMakerName[] = "Mirtel Software";

}  // namespace brivan
