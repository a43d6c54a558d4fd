#pragma once
// What the painted surfaces draw with. Shapes are anti-aliased; texts are queued
// and drawn above every shape of the same paint. Brivan.exe paints through GDI+
// and GDI; tests record what was drawn where.
#include <string>

#include "draw/hit.h"
#include "draw/theme.h"

namespace brivan {

enum class TextFormat { Centred, Left, LeftEllipsis, CentredEllipsis, Wrapped };

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Whether it paints in the system's high-contrast colours.
  virtual bool high_contrast() const { return false; }
  virtual void fill_rect(const Rect& r, Colour colour) = 0;  // flat, no anti-aliasing
  virtual void fill_round_rect(int x, int y, int w, int h, int r, Colour colour) = 0;
  virtual void outline_round_rect(int x, int y, int w, int h, int r, Colour colour, float width) = 0;
  virtual void fill_circle(int x, int y, int d, Colour colour) = 0;
  // The account's picture clipped to a circle; false when it has none.
  virtual bool draw_avatar_picture(const std::string& account_id, int x, int y, int size) = 0;
  virtual void queue_text(const Rect& r, const std::string& text, Font font, Colour colour, TextFormat format) = 0;
  virtual int text_width(const std::string& text, Font font) = 0;
  // The height of the text wrapped to the width, as the wrapped format draws it.
  virtual int wrapped_text_height(const std::string& text, Font font, int width) = 0;
};

}  // namespace brivan
