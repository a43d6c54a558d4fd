#pragma once
// A phone's photo is stored as the sensor saw it, with an EXIF tag saying how to
// turn it upright.
#include <string_view>

namespace brivan {

// The EXIF orientation (1 to 8) of a JPEG file, from its first bytes; 1 (as
// stored) when the file is no JPEG, has no such tag, or the tag is damaged.
int jpeg_orientation(std::string_view bytes);

}  // namespace brivan
