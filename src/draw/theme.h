#pragma once
// The colours, the account palette and the fonts of Brivan's painted surfaces.
#include <cstdint>

namespace brivan {

using Colour = std::uint32_t;  // 0xRRGGBB

namespace theme {
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kSeparator = 0xE6E8EB;
inline constexpr Colour kAccent = 0x4F46E5;
inline constexpr Colour kAccentHover = 0x4338CA;
inline constexpr Colour kBubble = 0xA5B4FC;
inline constexpr Colour kSelected = 0xEEF0FF;
inline constexpr Colour kHover = 0xF4F5F7;
inline constexpr Colour kText = 0x111827;
inline constexpr Colour kButtonText = 0x1F2937;
inline constexpr Colour kSelectedName = 0x3730A3;
inline constexpr Colour kMuted = 0x6B7280;
inline constexpr Colour kHint = 0x9CA3AF;
inline constexpr Colour kOutline = 0xD0D5DD;
inline constexpr Colour kRed = 0xE5484D;
inline constexpr Colour kGreen = 0x1D9E75;
inline constexpr Colour kAmber = 0xD97706;
inline constexpr Colour kDimmedAvatar = 0xF1F2F4;
inline constexpr Colour kCoffee = 0xFFF7ED;
inline constexpr Colour kCoffeeHover = 0xFFEDD5;
inline constexpr Colour kCoffeeOutline = 0xFED7AA;
inline constexpr Colour kCoffeeText = 0x9A3412;
inline constexpr Colour kPill = 0xE7F6EE;
inline constexpr Colour kPillText = 0x0F6E56;
inline constexpr Colour kPaneBackground = 0xF6F7F9;
}  // namespace theme

struct PaletteEntry {
  Colour background, foreground;
};

// Chosen by the low three bits of an account's colour number.
inline constexpr PaletteEntry kAccountPalette[8] = {
    {0xE1F5EE, 0x085041}, {0xEEEDFE, 0x3C3489}, {0xFAECE7, 0x712B13}, {0xE6F1FB, 0x0C447C},
    {0xFBEAF0, 0x72243E}, {0xFAEEDA, 0x633806}, {0xEAF3DE, 0x27500A}, {0xF1EFE8, 0x444441},
};

inline const PaletteEntry& account_palette(std::uint64_t color) { return kAccountPalette[color & 7]; }

// The fonts of the FontSet, in its order. The main window's surfaces use the
// first eight; the account dialog adds its heading.
enum class Font { Title, AccountName, Small, Badge, Button, Large, Body, AvatarText, Heading };

struct FontSpec {
  int size;  // design pixels at 96 DPI
  int weight;
};

inline constexpr FontSpec kFontSpecs[] = {
    {17, 700}, {14, 600}, {12, 400}, {11, 600}, {13, 600}, {20, 600}, {14, 400}, {13, 600}, {18, 600},
};
inline constexpr int kFontCount = sizeof kFontSpecs / sizeof kFontSpecs[0];

}  // namespace brivan
