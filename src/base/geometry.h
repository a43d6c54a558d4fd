#pragma once
// Rectangles in the two shapes the program uses: edges, for hit regions and
// painting, and a corner with a size, for placing windows.
namespace brivan {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  bool operator==(const Rect&) const = default;
};

struct WindowRect {
  int x, y, width, height;
  bool operator==(const WindowRect&) const = default;
};

}  // namespace brivan
