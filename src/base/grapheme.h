#pragma once
// User-perceived characters (extended grapheme clusters): a letter with its
// marks, a flag, an emoji with its modifiers and joined emoji, a Hangul syllable.
#include <string>
#include <string_view>
#include <vector>

namespace brivan {

// Where the cluster that starts at `from` ends (text.size() at the end).
std::size_t grapheme_end(std::u32string_view text, std::size_t from);

// The text cut into its clusters, in order.
std::vector<std::u32string> graphemes(std::u32string_view text);

}  // namespace brivan
