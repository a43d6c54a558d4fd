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
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

void replace_all(std::string& s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
}

}  // namespace

std::string normalize_row_text(const std::string& text) {
  std::string s = unicode_lower(text);
  // Relative times Zalo shows beside a conversation; plain substrings, in this order.
  for (const char* word :
       {"vừa xong", "hôm qua", "giây", "phút", "giờ", "ngày", "tuần", "tháng", "năm", "trước", "just now"}) {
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
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(U' ');
    pending_space = false;
    out.push_back(c);
  }
  return utf32_to_utf8(out);
}

std::vector<ConversationRow> accept_rows(const std::vector<RawElement>& elements, const WindowGeometry& w) {
  const float scale = static_cast<float>(w.dpi <= 96 ? 96 : w.dpi) / 96.0f;
  const float width = static_cast<float>(std::int64_t{w.right} - w.left);
  const std::int32_t margin = to_int(56.0f * scale);
  float centre_limit = std::min(480.0f * scale, 0.55f * width);
  if (std::isnan(centre_limit)) centre_limit = 480.0f * scale;
  const std::int32_t max_centre = to_int(centre_limit);

  std::vector<ConversationRow> rows;
  for (const RawElement& e : elements) {
    std::string text = trim_unicode(e.name);
    if (text.empty() || !e.has_rect || e.right <= e.left || e.bottom <= e.top) continue;
    const std::int64_t centre = (std::int64_t{e.left} + e.right) / 2 - w.left;
    if (centre < margin || centre > max_centre) continue;
    const std::int64_t top = std::int64_t{e.top} - w.top;
    if (top < margin || e.bottom > w.bottom) continue;
    std::string norm = normalize_row_text(text);
    if (utf8_to_utf32(norm).size() < 2) continue;
    rows.push_back({std::move(text), std::move(norm), saturate(top), saturate(std::int64_t{e.left} - w.left)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ConversationRow& a, const ConversationRow& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return rows;
}

}  // namespace brivan
