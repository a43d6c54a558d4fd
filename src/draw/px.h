#pragma once
// Sizes are designed at 96 DPI and scaled to the window's DPI.
#include <cmath>
#include <cstdint>
#include <limits>

namespace brivan {

// n × dpi / 96, rounded to the nearest integer with halves away from zero; a
// result that is not a number counts as 0, one beyond 32 bits as the largest value.
inline int px(double n, unsigned dpi) {
  const double v = std::round(n * dpi / 96.0);
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(v);
}

}  // namespace brivan
