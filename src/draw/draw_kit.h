#pragma once
// The pieces every painted surface shares: scaled lengths, initials, the avatar
// circle, buttons, the logo mark and the cup glyph.
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/px.h"
#include "store/config.h"

namespace brivan {

// A canvas with the DPI that every length is scaled by.
struct Painter {
  Canvas& canvas;
  unsigned dpi;
  int px(double n) const { return brivan::px(n, dpi); }
};

// "?" for a blank name; the first two characters of a single word; otherwise the
// first characters of the first and last words; upper-cased in full ("ß" → "SS").
std::string initials(const std::string& name);

void draw_avatar(Painter& p, const Account& account, const std::string& initials, int x, int y, int size, bool dimmed);

// A button of height px(34) as wide as its label needs, at (x, y).
Rect button_rect(Painter& p, int x, int y, const std::string& label);
int button_width(Painter& p, const std::string& label);
void draw_button(Painter& p, const Rect& rect, const std::string& label, bool primary, bool hovered);

// The ring round a button that has the keyboard.
void draw_focus_ring(Painter& p, const Rect& rect);

// The red pill of an unread number, with round ends and the number in white.
void draw_count_pill(Canvas& canvas, const Rect& r, const std::string& text);

void draw_logo(Painter& p, int x, int y);
void draw_cup(Painter& p, int x, int y, int side);

}  // namespace brivan
