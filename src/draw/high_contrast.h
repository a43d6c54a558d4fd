#pragma once
// High contrast: while Windows' high-contrast setting is on, Brivan's surfaces
// paint with the user's system colours instead of their own palette. Each colour
// of the palette stands for a part (a background, a text, a selection, a link),
// and each part takes the system colour Windows gives that part; a text and a
// fill of the same palette colour can take different ones (white text lies on a
// coloured fill, a white fill is a background).
#include <optional>
#include <string>

#include "draw/canvas.h"

namespace brivan {

// The system colours of the scheme, as 0xRRGGBB.
struct SystemColours {
  Colour window, window_text, highlight, highlight_text, button_face, button_text, hot_light, gray_text;
  bool operator==(const SystemColours&) const = default;
};

// The system colour that takes the place of the palette's colour for a fill or
// an outline, and for a text.
Colour high_contrast_fill(Colour palette, const SystemColours& system);
Colour high_contrast_text(Colour palette, const SystemColours& system);

// Draws on another canvas, in the system colours while `system` holds them and
// as given otherwise.
class HighContrastCanvas : public Canvas {
 public:
  // The colours are copied: a scheme passed as it is would otherwise leave a
  // reference to a temporary.
  HighContrastCanvas(Canvas& inner, std::optional<SystemColours> system) : inner_(inner), system_(system) {}

  bool high_contrast() const override { return system_.has_value(); }
  void fill_rect(const Rect& r, Colour colour) override { inner_.fill_rect(r, fill(colour)); }
  void fill_round_rect(int x, int y, int w, int h, int r, Colour colour) override {
    inner_.fill_round_rect(x, y, w, h, r, fill(colour));
  }
  void outline_round_rect(int x, int y, int w, int h, int r, Colour colour, float width) override {
    inner_.outline_round_rect(x, y, w, h, r, fill(colour), width);
  }
  void fill_circle(int x, int y, int d, Colour colour) override { inner_.fill_circle(x, y, d, fill(colour)); }
  bool draw_avatar_picture(const std::string& account_id, int x, int y, int size) override {
    return inner_.draw_avatar_picture(account_id, x, y, size);
  }
  void queue_text(const Rect& r, const std::string& text, Font font, Colour colour, TextFormat format) override {
    inner_.queue_text(r, text, font, system_ ? high_contrast_text(colour, *system_) : colour, format);
  }
  int text_width(const std::string& text, Font font) override { return inner_.text_width(text, font); }
  int wrapped_text_height(const std::string& text, Font font, int width) override {
    return inner_.wrapped_text_height(text, font, width);
  }

 private:
  Colour fill(Colour colour) const { return system_ ? high_contrast_fill(colour, *system_) : colour; }
  Canvas& inner_;
  const std::optional<SystemColours> system_;
};

}  // namespace brivan
