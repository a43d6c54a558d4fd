#pragma once
// The main window's surfaces laid out and painted as Brivan's paints do them,
// for a client area of 1280 × 800 at 96 DPI (the pane 1032 × 744).
#include "draw/draw_kit.h"
#include "state/app_core.h"
#include "state/window_layout.h"
#include "ui/content_pane.h"
#include "ui/sidebar.h"

namespace brivan {

inline void paint_main_window_surfaces(Canvas& canvas, AppCore& core) {
  Painter p{canvas, 96};
  lay_out_main_window(p, core, 1280, 800);
  lay_out_pane(p, core, 1032, 744);
  paint_sidebar(p, core);
  paint_top_bar(p, core);
  paint_pane(p, core);
}

}  // namespace brivan
