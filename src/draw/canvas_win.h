#pragma once
// The Canvas on a device context: shapes through GDI+ (anti-aliased), texts
// through GDI, queued and drawn last so they lie above every shape.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/avatar_cache_win.h"
#include "draw/canvas.h"
#include "draw/px.h"

namespace Gdiplus {
class Graphics;
}

namespace brivan {

// Every font of the painted surfaces, made for one DPI and deleted together.
class FontSet {
 public:
  explicit FontSet(unsigned dpi);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  HFONT get(Font font) const { return fonts_[static_cast<int>(font)]; }

 private:
  std::array<HFONT, kFontCount> fonts_{};
};

// The one CreateFontW call: "Segoe UI", the height as a negative character height.
HFONT make_font(int size_px, int weight);

class GdiCanvas : public Canvas {
 public:
  // Account pictures come from `avatars` when given.
  GdiCanvas(HDC dc, const FontSet& fonts, const AvatarCache* avatars = nullptr);
  ~GdiCanvas() override;
  // Draws the queued texts; called once, after every shape.
  void finish();

  void fill_rect(const Rect& r, Colour colour) override;
  void fill_round_rect(int x, int y, int w, int h, int r, Colour colour) override;
  void outline_round_rect(int x, int y, int w, int h, int r, Colour colour, float width) override;
  void fill_circle(int x, int y, int d, Colour colour) override;
  bool draw_avatar_picture(const std::string& account_id, int x, int y, int size) override;
  void queue_text(const Rect& r, const std::string& text, Font font, Colour colour, TextFormat format) override;
  int text_width(const std::string& text, Font font) override;
  int wrapped_text_height(const std::string& text, Font font, int width) override;

 private:
  struct QueuedText {
    Rect rect;
    std::wstring text;
    Font font;
    Colour colour;
    UINT format;
  };
  HDC dc_;
  const FontSet& fonts_;
  const AvatarCache* avatars_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  std::vector<QueuedText> queue_;
};

// Paints a window through an off-screen bitmap of its client size; `draw` says
// whether it drew (it does not when the state is busy).
bool paint_double_buffered(HWND window, const std::function<bool(HDC dc, int width, int height)>& draw);

// Gives back the off-screen bitmap that paints keep from one to the next, while
// nothing is painted for a long time; the next paint makes a new one.
void release_paint_buffer();
// Whether paints hold an off-screen bitmap now (none once it is given back,
// until the next paint); Wine does not count a process's GDI objects.
bool paint_buffer_held();

inline COLORREF to_colorref(Colour c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

}  // namespace brivan
