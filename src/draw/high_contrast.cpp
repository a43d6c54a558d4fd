#include "draw/high_contrast.h"

namespace brivan {

Colour high_contrast_fill(Colour palette, const SystemColours& s) {
  using namespace theme;
  switch (palette) {
    // What is selected, pressed first or counted: the selection's colour.
    case kAccent:
    case kAccentHover:
    case kSelected:
    case kPill:
    case kRed: return s.highlight;
    // Lines, outlines, the cup and the status dots: the text's colour, so they show;
    // and the logo's back bubble, so that it stands apart from the front one,
    // which takes the background's colour.
    case kBubble:
    case kCoffeeText:
    case kSeparator:
    case kOutline:
    case kCoffeeOutline:
    case kGreen:
    case kAmber:
    case kMuted:
    case kHint: return s.window_text;
    // Buttons' faces.
    case kHover:
    case kCoffee:
    case kCoffeeHover: return s.button_face;
    // Backgrounds, and the accounts' colours behind their initials.
    default: return s.window;
  }
}

Colour high_contrast_text(Colour palette, const SystemColours& s) {
  using namespace theme;
  switch (palette) {
    // On a selection-coloured fill: the selected row's name, white on a badge
    // or a first button, the pill's label.
    case kSelectedName:
    case kWhite:
    case kPillText: return s.highlight_text;
    // Links.
    case kAccent:
    case kAccentHover: return s.hot_light;
    case kButtonText:
    case kCoffeeText: return s.button_text;
    case kHint: return s.gray_text;
    // Names, status lines in every colour, the initials.
    default: return s.window_text;
  }
}

}  // namespace brivan
