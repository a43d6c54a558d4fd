/*
 * Finds where user-perceived characters end by deciding, code point by code point, whether the
 * next one joins the cluster so far. grapheme_end gets a break class for each from the range
 * tables or, for Hangul syllables, by arithmetic, and carries along the previous class, an emoji
 * state and a count of regional indicators. That state starts afresh at from, so from must be the
 * start of a cluster; graphemes ensures this by starting each call where the last one ended.
 */
#include "base/grapheme.h"

#include <algorithm>
#include <iterator>

namespace brivan {
namespace {

enum class GraphemeBreak : unsigned char {
  Other,
  Cr,
  Lf,
  Control,
  Extend,
  Zwj,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  Lv,
  Lvt,
};

struct BreakRange {
  char32_t first, last;
  GraphemeBreak value;
};
// Must be sorted by first and free of overlaps: break_of examines only the last range that starts
// at or before the code point. The same holds for kPictographic.
constexpr BreakRange kBreaks[] = {
#include "base/unicode_grapheme_data.inc"
};

struct Range {
  char32_t first, last;
};
constexpr Range kPictographic[] = {
#include "base/unicode_pictographic_data.inc"
};

GraphemeBreak break_of(char32_t cp) {
  // Syllables come in groups of 28, the first of each without a final consonant: 0xAC00 has
  // remainder 0 and is Lv, 0xAC01 has 1 and is Lvt.
  if (cp >= 0xAC00 && cp <= 0xD7A3) return (cp - 0xAC00) % 28 == 0 ? GraphemeBreak::Lv : GraphemeBreak::Lvt;
  const auto it = std::upper_bound(std::begin(kBreaks), std::end(kBreaks), cp,
                                   [](char32_t v, const BreakRange& r) { return v < r.first; });
  if (it == std::begin(kBreaks)) return GraphemeBreak::Other;
  const BreakRange& r = *std::prev(it);
  return cp <= r.last ? r.value : GraphemeBreak::Other;
}

bool is_pictographic(char32_t cp) {
  const auto it = std::upper_bound(std::begin(kPictographic), std::end(kPictographic), cp,
                                   [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kPictographic) && cp <= std::prev(it)->last;
}

bool is_control(GraphemeBreak b) {
  return b == GraphemeBreak::Control || b == GraphemeBreak::Cr || b == GraphemeBreak::Lf;
}

}  // namespace

std::size_t grapheme_end(std::u32string_view text, std::size_t from) {
  if (from >= text.size()) return text.size();
  GraphemeBreak before = break_of(text[from]);
  // Joined emoji stay one cluster: a pictograph, extenders, a ZWJ, a pictograph.
  enum class Emoji { None, Pictograph, Joiner } emoji = is_pictographic(text[from]) ? Emoji::Pictograph : Emoji::None;
  // Regional indicators pair up into flags.
  std::size_t indicators = before == GraphemeBreak::RegionalIndicator ? 1 : 0;
  std::size_t i = from + 1;
  for (; i < text.size(); ++i) {
    const GraphemeBreak after = break_of(text[i]);
    const bool pictograph = is_pictographic(text[i]);
    bool joins = false;
    // The order of these tests matters. CR LF must join before controls split, and controls must
    // split before the Extend test, so that a mark after a line feed starts its own cluster.
    if (before == GraphemeBreak::Cr && after == GraphemeBreak::Lf) {
      joins = true;
    } else if (is_control(before) || is_control(after)) {
      joins = false;
    } else if (before == GraphemeBreak::L && (after == GraphemeBreak::L || after == GraphemeBreak::V ||
                                              after == GraphemeBreak::Lv || after == GraphemeBreak::Lvt)) {
      joins = true;
    } else if ((before == GraphemeBreak::Lv || before == GraphemeBreak::V) &&
               (after == GraphemeBreak::V || after == GraphemeBreak::T)) {
      joins = true;
    } else if ((before == GraphemeBreak::Lvt || before == GraphemeBreak::T) && after == GraphemeBreak::T) {
      joins = true;
    } else if (after == GraphemeBreak::Extend || after == GraphemeBreak::Zwj || after == GraphemeBreak::SpacingMark ||
               before == GraphemeBreak::Prepend) {
      joins = true;
    } else if (emoji == Emoji::Joiner && pictograph) {
      joins = true;
    } else if (before == GraphemeBreak::RegionalIndicator && after == GraphemeBreak::RegionalIndicator) {
      // Of four indicators in a row, the second joins at count 1 and the third breaks at count 2,
      // which leaves two flags.
      joins = indicators % 2 == 1;
    }
    if (!joins) break;
    if (pictograph) {
      emoji = Emoji::Pictograph;
    } else if (emoji == Emoji::Pictograph && after == GraphemeBreak::Zwj) {
      // An Extend between the pictograph and the ZWJ keeps the state, but one after the ZWJ resets
      // it, so a following pictograph no longer joins.
      emoji = Emoji::Joiner;
    } else if (!(emoji == Emoji::Pictograph && after == GraphemeBreak::Extend)) {
      emoji = Emoji::None;
    }
    indicators = after == GraphemeBreak::RegionalIndicator ? indicators + 1 : 0;
    before = after;
  }
  return i;
}

std::vector<std::u32string> graphemes(std::u32string_view text) {
  std::vector<std::u32string> out;
  for (std::size_t at = 0; at < text.size();) {
    // The end is always past at, since grapheme_end starts looking at from + 1, so the loop
    // advances.
    const std::size_t end = grapheme_end(text, at);
    out.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace brivan
