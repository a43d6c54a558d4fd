#include "tray/taskbar_badge_win.h"

#include <algorithm>
#include <vector>

#include "base/wide_win.h"
#include "draw/canvas_win.h"
#include "draw/draw_kit.h"
#include "program/log_win.h"

namespace brivan {
namespace {

// The largest fonts, from a fifth of the side down, whose number leaves a margin
// inside the round badge: "99+" needs smaller ones than "7".
unsigned badge_font_dpi(HDC dc, const std::string& text, int side) {
  unsigned dpi = 96 * static_cast<unsigned>(side) / 20;
  for (; dpi > 48; dpi -= 8) {
    const FontSet fonts(dpi);
    GdiCanvas canvas(dc, fonts);
    if (canvas.text_width(text, Font::Badge) <= side * 3 / 4) break;
  }
  return dpi;
}

// The 32-bit pixels of the badge drawn over a solid background.
std::vector<std::uint32_t> badge_pixels(const std::string& text, int side, Colour background) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const unique_hdc dc(CreateCompatibleDC(nullptr));
  const unique_hgdiobj bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc || !bitmap || !bits) return {};
  const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
  {
    const FontSet fonts(badge_font_dpi(dc.get(), text, side));
    GdiCanvas canvas(dc.get(), fonts);
    canvas.fill_rect({0, 0, side, side}, background);
    draw_count_pill(canvas, {0, 0, side, side}, text);
    canvas.finish();
  }
  GdiFlush();
  SelectObject(dc.get(), old);
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  return {pixels, pixels + side * side};
}

}  // namespace

unique_hicon make_badge_icon(const std::string& text, int side) {
  // GDI draws text without alpha, so the badge is drawn over black and over
  // white: where the two differ, the background showed through.
  const auto black = badge_pixels(text, side, 0x000000);
  const auto white = badge_pixels(text, side, 0xFFFFFF);
  if (black.empty() || white.empty()) return {};
  std::vector<std::uint32_t> argb(black.size());
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    const int seen = (channel(white[i], 8) - channel(black[i], 8) + channel(white[i], 16) - channel(black[i], 16) +
                      channel(white[i], 0) - channel(black[i], 0)) /
                     3;
    const int alpha = std::clamp(255 - seen, 0, 255);
    std::uint32_t pixel = static_cast<std::uint32_t>(alpha) << 24;
    for (const int shift : {0, 8, 16}) {
      const int c = alpha ? std::min(255, channel(black[i], shift) * 255 / alpha) : 0;
      pixel |= static_cast<std::uint32_t>(c) << shift;
    }
    argb[i] = pixel;
  }
  const unique_hgdiobj colour(CreateBitmap(side, side, 1, 32, argb.data()));
  const unique_hgdiobj mask(CreateBitmap(side, side, 1, 1, nullptr));
  if (!colour || !mask) return {};
  ICONINFO icon{TRUE, 0, 0, static_cast<HBITMAP>(mask.get()), static_cast<HBITMAP>(colour.get())};
  return unique_hicon(CreateIconIndirect(&icon));
}

com_ptr<ITaskbarList3> shell_taskbar() {
  com_ptr<ITaskbarList3> list;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, list.put_void())) ||
      FAILED(list->HrInit())) {
    list.reset();
  }
  return list;
}

bool TaskbarBadge::ready() {
  if (list_) return true;
  if (unavailable_) return false;
  list_ = make_();
  if (!list_) {
    unavailable_ = true;
    if (!missing_logged_) log_line("Thanh tác vụ không nhận số tin chờ (không có ITaskbarList3), bỏ qua");
    missing_logged_ = true;
    return false;
  }
  return true;
}

void TaskbarBadge::reapply(HWND window) {
  unavailable_ = false;
  show(window, std::string(text_));
}

void TaskbarBadge::show(HWND window, const std::string& text) {
  text_ = text;
  if (!ready()) return;
  // The overlay is painted at the small-icon size; a larger source keeps the number sharp.
  const unique_hicon icon = text.empty() ? unique_hicon() : make_badge_icon(text, 2 * GetSystemMetrics(SM_CXSMICON));
  const std::wstring description = text.empty() ? L"" : to_wide(text + " tin chờ");
  // Before its button exists the window cannot take the number; the button's
  // creation brings a reapply, so a refusal is only worth one log line.
  if (FAILED(list_->SetOverlayIcon(window, icon.get(), description.c_str())) && !refusal_logged_) {
    refusal_logged_ = true;
    log_line("Thanh tác vụ không nhận số tin chờ (SetOverlayIcon lỗi), bỏ qua");
  }
}

}  // namespace brivan
