#include "state/sidebar_drag.h"

#include <algorithm>
#include <cstdlib>

#include "draw/px.h"

namespace brivan {
namespace {

int pitch(const AppCore& core) { return px(kSidebarRowPitch, core.dpi); }

}  // namespace

void begin_row_drag(AppCore& core, std::size_t row, int x, int y) { core.drag = RowDrag{row, x, y, y, false}; }

bool move_row_drag(AppCore& core, int x, int y) {
  if (!core.drag) return false;
  RowDrag& d = *core.drag;
  const int threshold = px(kDragThreshold, core.dpi);
  if (!d.dragging && std::abs(x - d.press_x) < threshold && std::abs(y - d.press_y) < threshold) return false;
  const bool changed = !d.dragging || y != d.y;
  d.dragging = true;
  d.y = y;
  return changed;
}

void cancel_row_drag(AppCore& core) { core.drag.reset(); }

std::size_t drag_insertion_index(const AppCore& core, int y) {
  const long long n = static_cast<long long>(core.config.accounts.size());
  const int p = pitch(core);
  // The upper half of a row lands before it, the lower half after it.
  const long long offset = (y - core.sidebar.list.top + p / 2);
  // Division cuts toward zero, so negative offsets are rounded down by hand: with a pitch of 56,
  // -1 gives row -1, not 0.
  const long long rows = offset >= 0 ? offset / p : -((-offset + p - 1) / p);
  return static_cast<std::size_t>(std::clamp<long long>(core.scroll + rows, 0, n));
}

std::size_t drag_target_index(const AppCore& core) {
  const std::size_t from = core.drag->from, boundary = drag_insertion_index(core, core.drag->y);
  // Taking the row out first moves every boundary below it up by one.
  return boundary > from ? boundary - 1 : boundary;
}

DragEnd finish_row_drag(AppCore& core) {
  if (!core.drag) return {};
  const RowDrag d = *core.drag;
  const std::size_t to = drag_target_index(core);
  core.drag.reset();
  if (!d.dragging) return {};
  if (d.from >= core.config.accounts.size() || to == d.from) return {true, std::nullopt};
  return {true, to};
}

int drag_scroll_step(const AppCore& core) {
  if (!core.drag || !core.drag->dragging) return 0;
  const int edge = pitch(core) / 2;
  if (core.drag->y < core.sidebar.list.top + edge) return core.scroll > 0 ? -1 : 0;
  if (core.drag->y > core.sidebar.list.bottom - edge) return 1;
  return 0;
}

}  // namespace brivan
