#pragma once
// From the Text elements of a Zalo window to the rows of its conversation list:
// only elements in the list's column and below the title bar count, and time
// stamps are taken out of each row's identity.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brivan {

// One Text element as UI Automation reported it (screen coordinates).
struct RawElement {
  std::string name;  // may be untrimmed
  bool has_rect = false;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowGeometry {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  unsigned dpi = 96;  // 0 when unknown
};

struct ConversationRow {
  std::string text;  // the name, trimmed
  std::string norm;  // its identity across reads
  std::int32_t top = 0;
  std::int32_t left = 0;
  bool operator==(const ConversationRow&) const = default;
};

// Lower case, the words of time stamps and the characters 0-9 : + / taken out,
// white space folded to single spaces.
std::string normalize_row_text(const std::string& text);

// The accepted rows, sorted by top and then left, keeping UI Automation's order
// among equals.
std::vector<ConversationRow> accept_rows(const std::vector<RawElement>& elements, const WindowGeometry& window);
// The positions in `elements` of those that give a row.
std::vector<std::size_t> accepted_indices(const std::vector<RawElement>& elements, const WindowGeometry& window);

// The conversation list: of a row's ancestors (the nearest first), the first
// whose rectangle holds every row; none when none does.
std::optional<std::size_t> enclosing_ancestor(const std::vector<RawElement>& ancestors,
                                              const std::vector<RawElement>& rows);

}  // namespace brivan
