/*
 * Answers questions about the accounts and changes the selection and scroll, working on the state
 * alone. The selection is kept as an id, not an index, so it still names the same account after
 * the list is reordered. Rows are addressed by index, and note_selection ties the two together by
 * storing the id at an index and scrolling to that row.
 */
#include "state/app_core.h"

#include <algorithm>

#include "draw/px.h"

namespace brivan {

std::optional<std::size_t> account_index(const std::vector<Account>& accounts, const std::string& id) {
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    if (accounts[i].id == id) return i;
  }
  return std::nullopt;
}

std::size_t append_account(AppCore& core, const std::string& id, const std::string& name, std::uint64_t colour) {
  auto& accounts = core.config.accounts;
  const std::size_t n = accounts.size();
  accounts.push_back({id, name, colour, true, false});
  // Shows the new row near the bottom of the list; the next layout keeps the
  // scroll within what fits.
  core.scroll = n < 2 ? 0 : static_cast<unsigned>(n - 2);
  return n;
}

void scroll_row_into_view(AppCore& core, std::size_t index) {
  const int height = core.sidebar.list.bottom - core.sidebar.list.top;
  // At least one row counts as visible, even when the list's height is 0. With none, the second
  // branch below would scroll to index + 1, past the row wanted.
  const auto visible = static_cast<std::size_t>(std::max(1, height / px(kSidebarRowPitch, core.dpi)));
  if (index < core.scroll) {
    core.scroll = static_cast<unsigned>(index);
  } else if (index >= core.scroll + visible) {
    // Makes the row the last visible one: with 5 rows visible, index 9 gives scroll 5, which shows
    // rows 5 to 9.
    core.scroll = static_cast<unsigned>(index - visible + 1);
  }
}

std::optional<bool> note_selection(AppCore& core, std::size_t index) {
  if (index >= core.config.accounts.size()) return std::nullopt;
  const std::string& id = core.config.accounts[index].id;
  // Compared before the id is overwritten; with nothing selected yet this is true.
  const bool changed = core.config.selected != id;
  core.config.selected = id;
  scroll_row_into_view(core, index);
  core.unread_accounts.erase(id);
  core.held_notifications.erase(id);
  return changed;
}

std::uint32_t unread_count(const AppCore& core, const std::string& id) {
  const auto it = core.sessions.find(id);
  return it == core.sessions.end() ? 0 : it->second.unread_count;
}

std::optional<std::uint64_t> metered_memory(const AppCore& core) {
  std::optional<std::uint64_t> total;
  for (const auto& [id, s] : core.sessions) {
    if (s.meter.last) total = total.value_or(0) + s.meter.last->memory_bytes;
  }
  return total;
}

std::optional<std::string> selected_account_id(const AppCore& core) {
  const auto& selected = core.config.selected;
  // The stored id is checked against the list, since it may name no account there.
  if (selected && account_index(core.config.accounts, *selected)) return selected;
  return std::nullopt;
}

}  // namespace brivan
