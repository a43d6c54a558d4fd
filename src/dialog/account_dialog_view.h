#pragma once
// The account dialog's geometry and painting: where the field, the swatches, the
// preview and the buttons lie at a DPI, which swatch a click chooses, and what
// the painted parts show.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "draw/draw_kit.h"

namespace brivan {

struct AccountDialogLayout {
  int width = 0, height = 0;  // client size
  Rect edit;
  std::array<Rect, 8> swatches;  // in palette order
  Rect preview;
  Rect cancel, confirm;
};

AccountDialogLayout account_dialog_layout(unsigned dpi);

// The swatch chosen by a click: each swatch answers 4 pixels beyond its edges,
// whatever the DPI, so that near misses still count; the last match wins.
std::optional<std::size_t> swatch_at(const AccountDialogLayout& layout, int x, int y);

// Whether the pointer lies on a swatch itself (for the hand cursor).
bool over_swatch(const AccountDialogLayout& layout, int x, int y);

// Everything but the controls; `name` is the field's current text.
void paint_account_dialog(Painter& p, const AccountDialogLayout& layout, const std::string& title,
                          const std::string& name, std::uint64_t colour);

}  // namespace brivan
