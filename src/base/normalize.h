#pragma once
// Unicode Normalization Form C: the same text typed with precomposed letters or
// with base letters and combining marks ("Unicode tổ hợp" keyboards) becomes the
// same code points.
#include <string>
#include <string_view>

namespace brivan {

// Canonical decomposition, canonical ordering, canonical composition.
std::u32string nfc(std::u32string_view text);

}  // namespace brivan
