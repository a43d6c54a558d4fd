/*
 * Turns raw screen elements into conversation rows by testing each against bounds scaled to the
 * window's DPI and reducing its text to an identity that ignores clock times and counters. Both
 * the row list and the index list go through the same test, so they accept the same elements.
 * Accepted positions are relative to the window's top left corner.
 */
#include "watcher/rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/unicode.h"
#include "base/utf.h"

namespace brivan {
namespace {

// Rectangles come from another process and may lie anywhere in 32 bits, so
// sums and differences of their edges are taken in 64 bits and saturated back.
std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Float limits truncated toward zero, saturating, NaN as 0.
std::int32_t to_int(float v) {
  if (std::isnan(v)) return 0;
  // The limits are checked first because casting an out-of-range float to an integer is undefined.
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The search resumes after the inserted text, so a replacement is not scanned again; `what` must
// not be empty, or the loop would not end.
void replace_all(std::string& s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
}

// The list's column and top edge in the window, at its DPI.
struct ListBounds {
  std::int32_t margin;
  std::int32_t max_centre;
};

// A DPI of 0 or below 96 counts as 96. At 144 DPI a window 1600 wide gives a margin of 84 and a
// centre limit of 720; at 96 DPI one 800 wide gives 56 and 440, as 55% of the width is then the
// smaller limit.
ListBounds list_bounds(const WindowGeometry& w) {
  const float scale = static_cast<float>(w.dpi <= 96 ? 96 : w.dpi) / 96.0f;
  const float width = static_cast<float>(std::int64_t{w.right} - w.left);
  float centre_limit = std::min(480.0f * scale, 0.55f * width);
  if (std::isnan(centre_limit)) centre_limit = 480.0f * scale;
  return {to_int(56.0f * scale), to_int(centre_limit)};
}

std::optional<ConversationRow> accept_row(const RawElement& e, const WindowGeometry& w, const ListBounds& list) {
  std::string text = trim_unicode(e.name);
  if (text.empty() || !e.has_rect || e.right <= e.left || e.bottom <= e.top) return std::nullopt;
  const std::int64_t centre = (std::int64_t{e.left} + e.right) / 2 - w.left;
  if (centre < list.margin || centre > list.max_centre) return std::nullopt;
  // The margin also serves as the height to skip at the top; a row cut off by the window's bottom
  // edge is dropped.
  const std::int64_t top = std::int64_t{e.top} - w.top;
  if (top < list.margin || e.bottom > w.bottom) return std::nullopt;
  std::string norm = normalize_row_text(text);
  // Counts code points, not bytes, as one Vietnamese letter can take three bytes. A bare time such
  // as "12:30" has nothing left and is dropped here.
  if (utf8_to_utf32(norm).size() < 2) return std::nullopt;
  return ConversationRow{std::move(text), std::move(norm), saturate(top), saturate(std::int64_t{e.left} - w.left)};
}

}  // namespace

// "Lan 5 phút" becomes "lan", so a row keeps its identity while its time advances. Texts that
// differ only in digits share one identity.
std::string normalize_row_text(const std::string& text) {
  std::string s = unicode_lower(text);
  // Relative times Zalo shows beside a conversation; plain substrings, in this order.
  for (const char* word :
       {"vừa xong", "hôm qua", "giây", "phút", "giờ", "ngày", "tuần", "tháng", "năm", "trước", "just now"}) {
    // A space rather than nothing, so the words on either side do not join.
    replace_all(s, word, " ");
  }
  std::u32string chars = utf8_to_utf32(s);
  for (char32_t& c : chars) {
    if ((c >= U'0' && c <= U'9') || c == U':' || c == U'+' || c == U'/') c = U' ';
  }
  std::u32string out;
  bool pending_space = false;
  for (char32_t c : chars) {
    if (is_unicode_space(c)) {
      // Written only before a later character, which drops leading and trailing space.
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(U' ');
    pending_space = false;
    out.push_back(c);
  }
  return utf32_to_utf8(out);
}

// Keeps the input order, unlike accept_rows, so a position also fits an array parallel to
// `elements`.
std::vector<std::size_t> accepted_indices(const std::vector<RawElement>& elements, const WindowGeometry& window) {
  const ListBounds list = list_bounds(window);
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (accept_row(elements[i], window, list)) indices.push_back(i);
  }
  return indices;
}

std::optional<std::size_t> enclosing_ancestor(const std::vector<RawElement>& ancestors,
                                              const std::vector<RawElement>& rows) {
  for (std::size_t i = 0; i < ancestors.size(); ++i) {
    const RawElement& a = ancestors[i];
    if (!a.has_rect) continue;
    // Touching edges count as inside. With no rows this holds for the first ancestor that has a
    // rectangle, so callers rule out an empty set first.
    const bool holds_all = std::all_of(rows.begin(), rows.end(), [&](const RawElement& r) {
      return r.has_rect && r.left >= a.left && r.top >= a.top && r.right <= a.right && r.bottom <= a.bottom;
    });
    if (holds_all) return i;
  }
  return std::nullopt;
}

std::vector<ConversationRow> accept_rows(const std::vector<RawElement>& elements, const WindowGeometry& w) {
  const ListBounds list = list_bounds(w);
  std::vector<ConversationRow> rows;
  for (const RawElement& e : elements) {
    if (auto row = accept_row(e, w, list)) rows.push_back(std::move(*row));
  }
  // Detection pairs a title with its preview by adjacent positions, which relies on this order.
  std::stable_sort(rows.begin(), rows.end(), [](const ConversationRow& a, const ConversationRow& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return rows;
}

}  // namespace brivan
