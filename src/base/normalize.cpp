#include "base/normalize.h"

#include <algorithm>
#include <iterator>

namespace brivan {
namespace {

struct CombiningClass {
  char32_t code_point;
  unsigned char value;
};
constexpr CombiningClass kCombining[] = {
#include "base/unicode_combining_data.inc"
};

struct Decomposition {
  char32_t code_point;
  char32_t parts[2];  // the second is 0 for a singleton
};
constexpr Decomposition kDecompositions[] = {
#include "base/unicode_decomposition_data.inc"
};

struct Composition {
  char32_t first, second, composite;
};
constexpr Composition kCompositions[] = {
#include "base/unicode_composition_data.inc"
};

// Hangul syllables decompose and compose by arithmetic.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28, kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

unsigned combining_class(char32_t cp) {
  const auto it = std::lower_bound(std::begin(kCombining), std::end(kCombining), cp,
                                   [](const CombiningClass& c, char32_t v) { return c.code_point < v; });
  return it != std::end(kCombining) && it->code_point == cp ? it->value : 0;
}

void decompose(char32_t cp, std::u32string& out) {
  if (cp >= kSBase && cp < kSBase + kSCount) {
    const char32_t s = cp - kSBase;
    out.push_back(kLBase + s / kNCount);
    out.push_back(kVBase + (s % kNCount) / kTCount);
    if (s % kTCount) out.push_back(kTBase + s % kTCount);
    return;
  }
  const auto it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), cp,
                                   [](const Decomposition& d, char32_t v) { return d.code_point < v; });
  if (it == std::end(kDecompositions) || it->code_point != cp) {
    out.push_back(cp);
    return;
  }
  decompose(it->parts[0], out);
  if (it->parts[1]) decompose(it->parts[1], out);
}

// The primary composite of the pair, or 0.
char32_t compose(char32_t first, char32_t second) {
  if (first >= kLBase && first < kLBase + kLCount && second >= kVBase && second < kVBase + kVCount) {
    return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
  }
  if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 && second > kTBase &&
      second < kTBase + kTCount) {
    return first + (second - kTBase);
  }
  const auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::pair{first, second},
                                   [](const Composition& c, const std::pair<char32_t, char32_t>& v) {
                                     return std::pair{c.first, c.second} < v;
                                   });
  return it != std::end(kCompositions) && it->first == first && it->second == second ? it->composite : 0;
}

}  // namespace

std::u32string nfc(std::u32string_view text) {
  std::u32string s;
  for (char32_t cp : text) decompose(cp, s);
  // Marks in a row are ordered by their class; equal classes keep their order.
  // A stable sort of each run: a name of a hundred thousand marks costs no more
  // than its length says.
  const auto by_class = [](char32_t a, char32_t b) { return combining_class(a) < combining_class(b); };
  for (std::size_t i = 0; i < s.size();) {
    std::size_t end = i;
    while (end < s.size() && combining_class(s[end])) ++end;
    if (end - i > 1) std::stable_sort(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(end), by_class);
    i = end == i ? i + 1 : end;
  }
  if (s.empty()) return s;
  // Each mark joins the last starter unless a mark of the same or a higher class,
  // or a starter, stands between them.
  std::size_t starter = 0, kept = 1;
  unsigned last_class = combining_class(s[0]) ? 256 : 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char32_t cp = s[i];
    const unsigned cls = combining_class(cp);
    const char32_t composite = compose(s[starter], cp);
    if (composite && (last_class < cls || last_class == 0)) {
      s[starter] = composite;
      continue;
    }
    if (cls == 0) starter = kept;
    last_class = cls;
    s[kept++] = cp;
  }
  s.resize(kept);
  return s;
}

std::u32string without_marks(std::u32string_view text) {
  std::u32string decomposed, out;
  for (char32_t cp : text) decompose(cp, decomposed);
  for (char32_t cp : decomposed) {
    if (!combining_class(cp)) out.push_back(cp);
  }
  return out;
}

}  // namespace brivan
