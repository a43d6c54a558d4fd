/*
 * Reads the high-contrast switch afresh on each call and, while it is on, collects the system
 * colours as one scheme.
 */
#include "draw/system_colours_win.h"

#include <windows.h>

#include "base/file_win.h"

namespace brivan {
namespace {

Colour system_colour(int index) {
  const COLORREF c = GetSysColor(index);
  // A COLORREF keeps red in its lowest byte and Colour keeps it in the highest, so red 0x0000FF
  // becomes 0xFF0000.
  return (Colour{GetRValue(c)} << 16) | (Colour{GetGValue(c)} << 8) | GetBValue(c);
}

bool high_contrast_on() {
  HIGHCONTRASTW hc{};
  // Windows checks the size, so it must be set before the call; if the call fails, the variable
  // below decides.
  hc.cbSize = sizeof hc;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON)) return true;
  return environment_variable(L"BRIVAN_HIGH_CONTRAST") == L"1";
}

}  // namespace

std::optional<SystemColours> high_contrast_colours() {
  if (!high_contrast_on()) return std::nullopt;
  return SystemColours{.window = system_colour(COLOR_WINDOW),
                       .window_text = system_colour(COLOR_WINDOWTEXT),
                       .highlight = system_colour(COLOR_HIGHLIGHT),
                       .highlight_text = system_colour(COLOR_HIGHLIGHTTEXT),
                       .button_face = system_colour(COLOR_BTNFACE),
                       .button_text = system_colour(COLOR_BTNTEXT),
                       .hot_light = system_colour(COLOR_HOTLIGHT),
                       .gray_text = system_colour(COLOR_GRAYTEXT)};
}

}  // namespace brivan
