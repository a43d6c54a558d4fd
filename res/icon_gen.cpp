// Draws Brivan's mark (the sidebar logo: an indigo rounded square with two chat
// bubbles) at the nine icon sizes and writes them as one .ico file of 32-bit
// images. Integer sample counting keeps the output the same on every build.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

struct Shape {
  // In units of a 30-unit square, as the sidebar logo is laid out.
  double x, y, w, h, r;
  std::uint8_t red, green, blue;
};

// Topmost first.
const Shape kShapes[] = {
    {6, 12, 15, 11, 5, 0xFF, 0xFF, 0xFF},  // front bubble
    {10, 7, 14, 10, 5, 0xA5, 0xB4, 0xFC},  // back bubble
    {0, 0, 30, 30, 8, 0x4F, 0x46, 0xE5},   // rounded square
};

bool inside(const Shape& s, double px, double py) {
  const double left = s.x + s.r, right = s.x + s.w - s.r, top = s.y + s.r, bottom = s.y + s.h - s.r;
  const double dx = px < left ? left - px : px > right ? px - right : 0;
  const double dy = py < top ? top - py : py > bottom ? py - bottom : 0;
  if (px < s.x || px > s.x + s.w || py < s.y || py > s.y + s.h) return false;
  return dx * dx + dy * dy <= s.r * s.r;
}

constexpr int kGrid = 8;  // samples per pixel along each axis

// Bottom-up BGRA rows followed by the 1-bit AND mask, as an icon resource holds them.
std::vector<std::uint8_t> render(int size) {
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size) * size * 4);
  const double unit = 30.0 / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned long r = 0, g = 0, b = 0, hits = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const double px = (x + (2 * sx + 1) / (2.0 * kGrid)) * unit;
          const double py = (y + (2 * sy + 1) / (2.0 * kGrid)) * unit;
          for (const Shape& s : kShapes) {
            if (inside(s, px, py)) {
              r += s.red;
              g += s.green;
              b += s.blue;
              ++hits;
              break;
            }
          }
        }
      }
      std::uint8_t* p = &bgra[(static_cast<std::size_t>(size - 1 - y) * size + x) * 4];
      if (hits) {
        p[0] = static_cast<std::uint8_t>((b + hits / 2) / hits);
        p[1] = static_cast<std::uint8_t>((g + hits / 2) / hits);
        p[2] = static_cast<std::uint8_t>((r + hits / 2) / hits);
        p[3] = static_cast<std::uint8_t>((hits * 255 + kGrid * kGrid / 2) / (kGrid * kGrid));
      }
    }
  }
  const int mask_row = ((size + 31) / 32) * 4;
  std::vector<std::uint8_t> image;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    image.push_back(static_cast<std::uint8_t>(v));
    image.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put32(40);                       // BITMAPINFOHEADER size
  put32(static_cast<std::uint32_t>(size));
  put32(static_cast<std::uint32_t>(size * 2));  // colour and mask halves
  put16(1);
  put16(32);
  put32(0);  // BI_RGB
  put32(static_cast<std::uint32_t>(bgra.size() + static_cast<std::size_t>(mask_row) * size));
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  image.insert(image.end(), bgra.begin(), bgra.end());
  // The mask marks fully transparent pixels, for programs that ignore alpha.
  for (int y = 0; y < size; ++y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_row), 0);
    for (int x = 0; x < size; ++x) {
      if (bgra[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
    }
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon_gen OUTPUT.ico\n");
    return 2;
  }
  const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
  std::vector<std::vector<std::uint8_t>> images;
  for (int s : sizes) images.push_back(render(s));

  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(0, 2);
  put(1, 2);  // icon
  put(static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    put(sizes[i] == 256 ? 0 : sizes[i], 1);
    put(sizes[i] == 256 ? 0 : sizes[i], 1);
    put(0, 1);
    put(0, 1);
    put(1, 2);
    put(32, 2);
    put(static_cast<std::uint32_t>(images[i].size()), 4);
    put(offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());

  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file ? 0 : 1;
}
