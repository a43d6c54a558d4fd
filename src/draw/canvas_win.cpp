#include "draw/canvas_win.h"

#include <gdiplus.h>

#include <algorithm>
#include <functional>

#include "base/unique_handle_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

Gdiplus::Color gdiplus_colour(Colour c) { return Gdiplus::Color(0xFF000000u | c); }

// Four quarter arcs whose square side is the smallest of 2r, w and h (at least 1).
void add_round_rect(Gdiplus::GraphicsPath& path, int x, int y, int w, int h, int r) {
  const int d = std::max(1, std::min({2 * r, w, h}));
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.CloseFigure();
}

UINT draw_text_flags(TextFormat f) {
  switch (f) {
    case TextFormat::Centred: return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    case TextFormat::Left: return DT_VCENTER | DT_SINGLELINE;
    case TextFormat::LeftEllipsis: return DT_END_ELLIPSIS | DT_VCENTER | DT_SINGLELINE;
    case TextFormat::CentredEllipsis: return DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    case TextFormat::Wrapped: break;
  }
  return DT_WORDBREAK | DT_CENTER;
}

// Selects a GDI object for the length of a scope and puts the old one back.
class SelectObjectScope {
 public:
  SelectObjectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectObjectScope() { SelectObject(dc_, old_); }
  SelectObjectScope(const SelectObjectScope&) = delete;
  SelectObjectScope& operator=(const SelectObjectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// One off-screen bitmap for the paints of the UI thread, kept from one paint to
// the next. A bitmap made for each paint is fresh memory that the paint then
// touches page by page (under Wine that was 2.6 ms of the main window's first
// paint and 1.7 of the pane's), and the two windows paint in turn. It grows to
// the largest size asked for and stays so.
class BackBuffer {
 public:
  // The memory DC, with a bitmap of at least the size asked for, for one paint;
  // its state is put back when the paint ends.
  class Lease {
   public:
    explicit Lease(BackBuffer* owner) : owner_(owner) {
      if (owner_) SaveDC(owner_->dc_.get());
    }
    ~Lease() {
      if (!owner_) return;
      RestoreDC(owner_->dc_.get(), -1);
      owner_->in_use_ = false;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    HDC dc() const { return owner_ ? owner_->dc_.get() : nullptr; }

   private:
    BackBuffer* owner_;
  };

  bool held() const { return static_cast<bool>(bitmap_); }

  void release() {
    if (in_use_) return;
    dc_.reset();
    bitmap_.reset();
    width_ = height_ = 0;
  }

  // No DC while another paint holds it: a paint inside a paint finds the state
  // busy and asks to be painted again anyway. None either without the memory.
  Lease lease(HDC screen, int w, int h) {
    if (in_use_) return Lease(nullptr);
    if (!dc_) dc_.reset(CreateCompatibleDC(screen));
    if (!dc_) return Lease(nullptr);
    if (w > width_ || h > height_) {
      const int wider = std::max(w, width_), taller = std::max(h, height_);
      unique_hgdiobj bigger(CreateCompatibleBitmap(screen, wider, taller));
      if (!bigger) return Lease(nullptr);
      SelectObject(dc_.get(), bigger.get());  // so that the old one is not selected when deleted
      bitmap_ = std::move(bigger);
      width_ = wider;
      height_ = taller;
    }
    in_use_ = true;
    return Lease(this);
  }

 private:
  unique_hgdiobj bitmap_;
  unique_hdc dc_;  // deleted before the bitmap, which is then no longer selected in it
  int width_ = 0, height_ = 0;
  bool in_use_ = false;
};

BackBuffer& back_buffer() {
  static BackBuffer buffer;  // only the UI thread paints
  return buffer;
}

}  // namespace

HFONT make_font(int size_px, int weight) {
  return CreateFontW(-size_px, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

FontSet::FontSet(unsigned dpi) {
  for (int i = 0; i < kFontCount; ++i) fonts_[i] = make_font(px(kFontSpecs[i].size, dpi), kFontSpecs[i].weight);
}

FontSet::~FontSet() {
  for (HFONT f : fonts_) DeleteObject(f);
}

GdiCanvas::GdiCanvas(HDC dc, const FontSet& fonts, const AvatarCache* avatars)
    : dc_(dc), fonts_(fonts), avatars_(avatars), graphics_(std::make_unique<Gdiplus::Graphics>(dc)) {
  graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

GdiCanvas::~GdiCanvas() { finish(); }

void GdiCanvas::finish() {
  if (!graphics_) return;
  graphics_.reset();
  SetBkMode(dc_, TRANSPARENT);
  for (QueuedText& t : queue_) {
    SelectObjectScope font(dc_, fonts_.get(t.font));
    SetTextColor(dc_, to_colorref(t.colour));
    RECT r{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom};
    DrawTextW(dc_, t.text.c_str(), -1, &r, t.format | DT_NOPREFIX);
  }
  queue_.clear();
}

void GdiCanvas::fill_rect(const Rect& r, Colour colour) {
  // GDI+ draws into the same device context; flush it before plain GDI.
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  HBRUSH brush = CreateSolidBrush(to_colorref(colour));
  RECT rect{r.left, r.top, r.right, r.bottom};
  FillRect(dc_, &rect, brush);
  DeleteObject(brush);
}

void GdiCanvas::fill_round_rect(int x, int y, int w, int h, int r, Colour colour) {
  Gdiplus::GraphicsPath path;
  add_round_rect(path, x, y, w, h, r);
  Gdiplus::SolidBrush brush(gdiplus_colour(colour));
  graphics_->FillPath(&brush, &path);
}

void GdiCanvas::outline_round_rect(int x, int y, int w, int h, int r, Colour colour, float width) {
  Gdiplus::GraphicsPath path;
  add_round_rect(path, x, y, w - 1, h - 1, r);
  Gdiplus::Pen pen(gdiplus_colour(colour), width);
  graphics_->DrawPath(&pen, &path);
}

void GdiCanvas::fill_circle(int x, int y, int d, Colour colour) {
  Gdiplus::SolidBrush brush(gdiplus_colour(colour));
  graphics_->FillEllipse(&brush, x, y, d, d);
}

bool GdiCanvas::draw_avatar_picture(const std::string& account_id, int x, int y, int size) {
  const AvatarPicture* picture = avatars_ ? avatars_->find(account_id) : nullptr;
  if (!picture) return false;
  Gdiplus::GraphicsPath circle;
  add_round_rect(circle, x, y, size, size, size / 2);
  graphics_->SetClip(&circle, Gdiplus::CombineModeReplace);
  graphics_->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // The picture's centred square, scaled to the circle.
  const auto w = static_cast<Gdiplus::REAL>(picture->width), h = static_cast<Gdiplus::REAL>(picture->height);
  const Gdiplus::REAL side = std::min(w, h);
  graphics_->DrawImage(picture->image.get(), Gdiplus::RectF(x, y, size, size), (w - side) / 2, (h - side) / 2, side,
                       side, Gdiplus::UnitPixel);
  graphics_->ResetClip();
  return true;
}

void GdiCanvas::queue_text(const Rect& r, const std::string& text, Font font, Colour colour, TextFormat format) {
  queue_.push_back({r, to_wide(text), font, colour, draw_text_flags(format)});
}

int GdiCanvas::text_width(const std::string& text, Font font) {
  const std::wstring wide = to_wide(text);
  SelectObjectScope selected(dc_, fonts_.get(font));
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

int GdiCanvas::wrapped_text_height(const std::string& text, Font font, int width) {
  const std::wstring wide = to_wide(text);
  SelectObjectScope selected(dc_, fonts_.get(font));
  RECT r{0, 0, width, 1000};
  DrawTextW(dc_, wide.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  return r.bottom - r.top;
}

bool paint_double_buffered(HWND window, const std::function<bool(HDC, int, int)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  const int w = std::max<int>(client.right, 1), h = std::max<int>(client.bottom, 1);
  BackBuffer::Lease buffer = back_buffer().lease(dc, w, h);
  // Nothing drawn: the screen keeps its last picture rather than a blank bitmap.
  const bool drew = buffer.dc() && draw(buffer.dc(), client.right, client.bottom);
  if (drew) BitBlt(dc, 0, 0, w, h, buffer.dc(), 0, 0, SRCCOPY);
  EndPaint(window, &ps);
  return drew;
}

void release_paint_buffer() { back_buffer().release(); }

bool paint_buffer_held() { return back_buffer().held(); }

}  // namespace brivan
