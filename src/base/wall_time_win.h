#pragma once
// The calendar clock as Windows keeps it.
#include "base/wall_time.h"

namespace brivan {

// Now, with the local offset (daylight saving included) in force now.
WallTime wall_now();

}  // namespace brivan
