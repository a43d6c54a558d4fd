#pragma once
// Reordering accounts by dragging a row of the sidebar (both forms): past a few
// units of movement the row follows the pointer and a line shows where it will
// land; the list scrolls while the pointer rests near its top or bottom edge.
#include <cstddef>
#include <optional>

#include "state/app_core.h"

namespace brivan {

// The pointer must move this far (units of 96 DPI) with the button down before
// a press on a row becomes a drag; less is a click.
inline constexpr int kDragThreshold = 5;

void begin_row_drag(AppCore& core, std::size_t row, int x, int y);
// Follows the pointer; true when the picture changed.
bool move_row_drag(AppCore& core, int x, int y);
void cancel_row_drag(AppCore& core);

// The boundary between rows (0 … number of accounts) where the dragged row would
// land for the pointer at y, from the list as last laid out.
std::size_t drag_insertion_index(const AppCore& core, int y);

// The index the dragged row would take if released now.
std::size_t drag_target_index(const AppCore& core);

struct DragEnd {
  bool dragged = false;           // false: the press was a click
  std::optional<std::size_t> to;  // the row's new index, when it moved
};
// Ends the drag at the pointer's last place.
DragEnd finish_row_drag(AppCore& core);

// -1 or +1 row while the pointer is within a row's height of the list's top or
// bottom edge during a drag, otherwise 0.
int drag_scroll_step(const AppCore& core);

}  // namespace brivan
