/*
 * Each drawing call appends to one of two vectors in call order, and nothing is clipped, merged or
 * cleared. Tests hand the canvas to painting code, then search the vectors by exact text or by
 * colour. Measuring calls record nothing, so a layout pass leaves both vectors empty.
 */
#pragma once
// A Canvas that records what was drawn where, for checking layouts without a
// screen. Text is measured as 7 pixels a character; wrapped text as 20-pixel lines.
#include <string>
#include <vector>

#include "base/utf.h"
#include "draw/canvas.h"

namespace brivan {

struct Shape {
  std::string kind;  // "rect", "round", "outline", "circle"
  // Position and size, not edges; r is the corner radius, 0 for kinds without one, and a circle
  // has w == h.
  int x, y, w, h, r;
  Colour colour;
};

struct Text {
  Rect rect;
  std::string text;
  Font font;
  Colour colour;
  TextFormat format;
};

class RecordingCanvas : public Canvas {
 public:
  std::vector<Shape> shapes;
  std::vector<Text> texts;

  void fill_rect(const Rect& r, Colour c) override {
    shapes.push_back({"rect", r.left, r.top, r.right - r.left, r.bottom - r.top, 0, c});
  }
  void fill_round_rect(int x, int y, int w, int h, int r, Colour c) override {
    shapes.push_back({"round", x, y, w, h, r, c});
  }
  void outline_round_rect(int x, int y, int w, int h, int r, Colour c, float) override {
    shapes.push_back({"outline", x, y, w, h, r, c});
  }
  void fill_circle(int x, int y, int d, Colour c) override { shapes.push_back({"circle", x, y, d, d, 0, c}); }
  bool draw_avatar_picture(const std::string&, int, int, int) override { return false; }
  void queue_text(const Rect& r, const std::string& text, Font font, Colour colour, TextFormat format) override {
    texts.push_back({r, text, font, colour, format});
  }
  // Counts code points, not UTF-8 bytes, so an accented letter stored as one code point is still 7
  // pixels.
  int text_width(const std::string& text, Font) override { return 7 * static_cast<int>(utf8_to_utf32(text).size()); }
  int wrapped_text_height(const std::string& text, Font f, int width) override {
    const int w = text_width(text, f);
    // Rounds up to whole lines: 15 characters are 105 pixels, so at width 100 that is 204 / 100 =
    // 2 lines, 40 pixels. The first branch avoids dividing by zero.
    return width <= 0 ? 20 : 20 * ((w + width - 1) / width);
  }

  // Returns the first exact match. The pointer is into texts, so a later queue_text may invalidate
  // it.
  const Text* text(const std::string& t) const {
    for (const Text& x : texts) {
      if (x.text == t) return &x;
    }
    return nullptr;
  }
  bool has_text(const std::string& t) const { return text(t) != nullptr; }
};

}  // namespace brivan
