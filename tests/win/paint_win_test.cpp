// Painting through the off-screen bitmap that every paint shares: each window
// shows its own picture to its edges, whatever the windows painted before it,
// however large they were and whatever they left in the device context.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "draw/canvas_win.h"

namespace brivan {
namespace {

using Draw = std::function<bool(HDC dc, int width, int height)>;

LRESULT CALLBACK painted_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    paint_double_buffered(window, *reinterpret_cast<const Draw*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wparam, lparam);
}

// A shown top-level window whose client area is painted by `draw`.
class PaintedWindow {
 public:
  PaintedWindow(int x, int width, int height, Draw draw) : draw_(std::move(draw)) {
    static const ATOM kClass = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = painted_proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"PaintTestWindow";
      return RegisterClassExW(&wc);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(kClass), L"painted", WS_POPUP, x, 0, width, height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&draw_));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    repaint();
  }
  ~PaintedWindow() { DestroyWindow(window_); }
  PaintedWindow(const PaintedWindow&) = delete;
  PaintedWindow& operator=(const PaintedWindow&) = delete;

  void set_draw(Draw draw) { draw_ = std::move(draw); }
  void resize(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    repaint();
  }
  void repaint() { RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
  // The colours on the screen at the client area's corners and centre.
  std::vector<COLORREF> corners() const {
    RECT r{};
    GetClientRect(window_, &r);
    HDC dc = GetDC(window_);
    std::vector<COLORREF> seen;
    for (auto [x, y] : {std::pair{0L, 0L},
                        {r.right - 1, 0L},
                        {0L, r.bottom - 1},
                        {r.right - 1, r.bottom - 1},
                        {r.right / 2, r.bottom / 2}}) {
      seen.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(window_, dc);
    return seen;
  }

 private:
  Draw draw_;
  HWND window_ = nullptr;
};

Draw fill(COLORREF colour) {
  return [colour](HDC dc, int width, int height) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    return true;
  };
}

std::vector<COLORREF> all(COLORREF colour) { return std::vector<COLORREF>(5, colour); }

constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 160, 0), kGrey = RGB(90, 90, 90);

TEST(PaintDoubleBuffered, EachWindowShowsItsOwnPictureToItsEdgesAsTheSharedBitmapGrows) {
  PaintedWindow large(0, 400, 300, fill(kRed));
  PaintedWindow small(420, 120, 90, fill(kBlue));
  EXPECT_EQ(large.corners(), all(kRed));
  EXPECT_EQ(small.corners(), all(kBlue));

  // Larger than anything painted so far, in both directions.
  large.set_draw(fill(kGreen));
  large.resize(560, 420);
  EXPECT_EQ(large.corners(), all(kGreen));
  small.repaint();
  EXPECT_EQ(small.corners(), all(kBlue));
}

TEST(PaintDoubleBuffered, WhatAPaintLeavesInTheDeviceContextDoesNotReachTheNext) {
  PaintedWindow window(0, 300, 200, fill(kRed));
  // Clipped to a corner, with its own brush and origin selected: a next paint
  // drawing through that state would cover only part of the window.
  window.set_draw([](HDC dc, int width, int height) {
    HRGN corner = CreateRectRgn(0, 0, 10, 10);
    SelectClipRgn(dc, corner);
    DeleteObject(corner);
    SetViewportOrgEx(dc, width / 2, height / 2, nullptr);
    SelectObject(dc, GetStockObject(DC_BRUSH));
    return fill(kGrey)(dc, width, height);
  });
  window.repaint();
  window.set_draw(fill(kGreen));
  window.repaint();
  EXPECT_EQ(window.corners(), all(kGreen));
}

TEST(PaintDoubleBuffered, AfterTheBitmapIsGivenBackTheNextPaintMakesItsOwn) {
  PaintedWindow window(0, 300, 200, fill(kRed));
  EXPECT_TRUE(paint_buffer_held());
  release_paint_buffer();
  EXPECT_FALSE(paint_buffer_held());
  window.set_draw(fill(kGreen));
  window.repaint();
  EXPECT_TRUE(paint_buffer_held());
  EXPECT_EQ(window.corners(), all(kGreen));
}

TEST(PaintDoubleBuffered, APaintThatDrawsNothingLeavesTheLastPicture) {
  PaintedWindow window(0, 300, 200, fill(kBlue));
  window.set_draw([](HDC, int, int) { return false; });
  window.repaint();
  EXPECT_EQ(window.corners(), all(kBlue));
}

}  // namespace
}  // namespace brivan
