#include "host/terminalcolours.h"

#include <array>

#include "pc/facts.h"

namespace host {

namespace {

using pc::attribute::kBackgroundShift;
using pc::attribute::kBaseColourMask;
using pc::attribute::kBlinkBit;
using pc::attribute::kBrightBit;
using pc::attribute::kForegroundMask;

// The PC's base colours in its own order (black, blue, green, cyan, red,
// magenta, brown, light grey) as terminal colour numbers: the PC puts blue in
// bit 0 and red in bit 2, the terminal the other way round.
constexpr std::array<int16_t, 8> kTerminalColourOf = {0, 4, 2, 6, 1, 5, 3, 7};

// The 16 PC colours as the CGA shows them (levels 0, 55h, AAh, FFh); brown
// is the dark yellow with its green halved.
struct Rgb {
    int red;
    int green;
    int blue;
};
constexpr std::array<Rgb, 16> kCgaRgb = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Perceived brightness, to tell the lighter of two colours without colours.
constexpr int luminance(uint8_t pcColour) {
    const Rgb& c = kCgaRgb[pcColour];
    return 299 * c.red + 587 * c.green + 114 * c.blue;
}

int16_t terminalColour(uint8_t pcColour) {
    const int16_t base = kTerminalColourOf[pcColour & kBaseColourMask];
    return (pcColour & kBrightBit) != 0 ? static_cast<int16_t>(base + 8) : base;
}

}  // namespace

ColourDepth colourDepthFor(int terminalColours) {
    if (terminalColours >= 16) {
        return ColourDepth::Sixteen;
    }
    return terminalColours >= 8 ? ColourDepth::Eight : ColourDepth::None;
}

CellStyle cellStyle(uint8_t attribute, bool blinkEnabled, ColourDepth depth) {
    const uint8_t foreground = attribute & kForegroundMask;
    const bool blinkBit = (attribute & kBlinkBit) != 0;
    uint8_t background = (attribute >> kBackgroundShift) & kBaseColourMask;
    if (blinkBit && !blinkEnabled) {
        background |= kBrightBit;
    }

    CellStyle style;
    style.blink = blinkBit && blinkEnabled;
    switch (depth) {
        case ColourDepth::Sixteen:
            style.foreground = terminalColour(foreground);
            style.background = terminalColour(background);
            break;
        case ColourDepth::Eight:
            style.foreground = terminalColour(foreground & kBaseColourMask);
            style.background = terminalColour(background & kBaseColourMask);
            style.bold = (foreground & kBrightBit) != 0;
            break;
        case ColourDepth::None:
            style.bold = (foreground & kBrightBit) != 0;
            style.reverse = luminance(background) > luminance(foreground);
            break;
    }
    return style;
}

}  // namespace host
