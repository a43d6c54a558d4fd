#pragma once
// Unicode Normalization Form C: the same text typed with precomposed letters or
// with base letters and combining marks ("Unicode tổ hợp" keyboards) becomes the
// same code points.
#include <string>
#include <string_view>

namespace brivan {

// Canonical decomposition, canonical ordering, canonical composition.
std::u32string nfc(std::u32string_view text);

// The text decomposed with every combining mark dropped: "Bán hàng" becomes
// "Ban hang". Letters that are no composition keep their own form ("đ" stays).
std::u32string without_marks(std::u32string_view text);

}  // namespace brivan
