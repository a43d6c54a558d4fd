#pragma once
// Whether Windows' high-contrast setting is on, and its scheme's colours.
#include <optional>

#include "draw/high_contrast.h"

namespace brivan {

// The scheme's colours while high contrast is on; nothing otherwise. Wine has no
// high-contrast switch (it refuses SPI_SETHIGHCONTRAST), so there the variable
// BRIVAN_HIGH_CONTRAST=1 stands for it, for the tests and the screenshots.
std::optional<SystemColours> high_contrast_colours();

}  // namespace brivan
