/*
 * Checks how a PC text attribute byte becomes a terminal cell style at each of three colour
 * depths. Tables of cases feed one parameterised test, which passes attribute, blink setting and
 * depth to host::cellStyle and compares the whole style, flags included. A separate test fixes the
 * colour counts at which the depth changes. The expected colours use the terminal's numbering,
 * where red is 1 and blue 4, while in the attribute byte blue is 1 and red 4.
 */
#include <gtest/gtest.h>

#include "host/terminalcolours.h"

using host::CellStyle;
using host::ColourDepth;

namespace host {

// Stands in namespace host because GoogleTest finds PrintTo through the namespace of the printed
// type; elsewhere a failure would not use it.
void PrintTo(const CellStyle& s, std::ostream* os) {
    *os << "fg " << s.foreground << " bg " << s.background << (s.bold ? " bold" : "")
        << (s.blink ? " blink" : "") << (s.reverse ? " reverse" : "");
}

}  // namespace host

namespace {

// Terminal colour numbers.
constexpr int16_t kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
                  kWhite = 7, kBright = 8;

CellStyle style(int16_t fg, int16_t bg, bool bold = false, bool blink = false,
                bool reverse = false) {
    return {fg, bg, bold, blink, reverse};
}

struct ColourCase {
    const char* name;
    uint8_t attribute;
    bool blinkEnabled;
    ColourDepth depth;
    CellStyle expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest takes these as test names, so they must be letters, digits or underscores and unique
// within one table; "plain" may appear in two.
std::string caseName(const testing::TestParamInfo<ColourCase>& info) {
    return info.param.name;
}

class CellStyles : public testing::TestWithParam<ColourCase> {};

TEST_P(CellStyles, AttributeShowsAsExpected) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(host::cellStyle(c.attribute, c.blinkEnabled, c.depth), c.expected);
}

// The viewer's own attributes: page 1Fh, status 4Eh, marks 20h and 50h, help
// 07h; the PC's colour order differs from the terminal's in red and blue.
const ColourCase kSixteen[] = {
    {"greyOnBlack", 0x07, false, ColourDepth::Sixteen, style(kWhite, kBlack)},
    {"pageWhiteOnBlue", 0x1F, false, ColourDepth::Sixteen, style(kBright + kWhite, kBlue)},
    {"statusYellowOnRed", 0x4E, false, ColourDepth::Sixteen, style(kBright + kYellow, kRed)},
    {"markBlackOnGreen", 0x20, false, ColourDepth::Sixteen, style(kBlack, kGreen)},
    {"markBlackOnMagenta", 0x50, false, ColourDepth::Sixteen, style(kBlack, kMagenta)},
    {"cyan", 0x03, false, ColourDepth::Sixteen, style(kCyan, kBlack)},
    {"brownIsDarkYellow", 0x06, false, ColourDepth::Sixteen, style(kYellow, kBlack)},
    {"darkGrey", 0x08, false, ColourDepth::Sixteen, style(kBright + kBlack, kBlack)},
    {"lightBlue", 0x09, false, ColourDepth::Sixteen, style(kBright + kBlue, kBlack)},
    {"bit7BrightensWithBlinkOff", 0xC7, false, ColourDepth::Sixteen, style(kWhite, kBright + kRed)},
    {"bit7BlinksWithBlinkOn", 0xC7, true, ColourDepth::Sixteen, style(kWhite, kRed, false, true)},
    {"highlightOfStatus", 0xE4, false, ColourDepth::Sixteen, style(kRed, kBright + kYellow)},
};
// 4Eh splits into background 4, the PC's red, and foreground 0Eh, bright plus 6, giving terminal
// colours 1 and 8 + 3 = 11. Bit 7 of C7h either brightens the background to 9 or, with blink on,
// leaves it at 1 and blinks.
INSTANTIATE_TEST_SUITE_P(SixteenColours, CellStyles, testing::ValuesIn(kSixteen), caseName);

// Eight colours: bright foregrounds in bold, bright backgrounds at their base.
const ColourCase kEight[] = {
    {"page", 0x1F, false, ColourDepth::Eight, style(kWhite, kBlue, true)},
    {"status", 0x4E, false, ColourDepth::Eight, style(kYellow, kRed, true)},
    {"plain", 0x07, false, ColourDepth::Eight, style(kWhite, kBlack)},
    {"brightBackground", 0xC7, false, ColourDepth::Eight, style(kWhite, kRed)},
    {"blinking", 0xC7, true, ColourDepth::Eight, style(kWhite, kRed, false, true)},
};
// The foreground of 4Eh becomes 3 in bold here instead of 11. Bold can't brighten a background, so
// C7h without blink shows plain red.
INSTANTIATE_TEST_SUITE_P(EightColours, CellStyles, testing::ValuesIn(kEight), caseName);

// No colours: reversed where the background is the lighter one.
const ColourCase kNone[] = {
    {"plain", 0x07, false, ColourDepth::None, style(kWhite, kBlack)},
    {"blackOnGrey", 0x70, false, ColourDepth::None, style(kWhite, kBlack, false, false, true)},
    {"markBlackOnGreen", 0x20, false, ColourDepth::None, style(kWhite, kBlack, false, false, true)},
    {"page", 0x1F, false, ColourDepth::None, style(kWhite, kBlack, true)},
    {"statusYellowOnRed", 0x4E, false, ColourDepth::None, style(kWhite, kBlack, true)},
    {"blueOnCyan", 0x31, false, ColourDepth::None, style(kWhite, kBlack, false, false, true)},
    {"greyOnBrightRedBackground", 0xC7, false, ColourDepth::None, style(kWhite, kBlack)},
};
// Colours are always given as white on black, and only the flags vary. Comparing attribute digits
// would not do: C7h has background 12 over foreground 7, yet grey counts as lighter than bright
// red and the cell is not reversed.
INSTANTIATE_TEST_SUITE_P(NoColours, CellStyles, testing::ValuesIn(kNone), caseName);

TEST(ColourDepth, FromTheTerminalsColourCount) {
    EXPECT_EQ(host::colourDepthFor(0), ColourDepth::None);
    EXPECT_EQ(host::colourDepthFor(2), ColourDepth::None);
    EXPECT_EQ(host::colourDepthFor(8), ColourDepth::Eight);
    // Fifteen colours are numbered 0 to 14, so bright white, number 15, would be missing and the
    // depth stays at eight.
    EXPECT_EQ(host::colourDepthFor(15), ColourDepth::Eight);
    EXPECT_EQ(host::colourDepthFor(16), ColourDepth::Sixteen);
    EXPECT_EQ(host::colourDepthFor(256), ColourDepth::Sixteen);
}

}  // namespace
