#pragma once

#include <cstdint>

namespace host {

// How many colours the terminal can show: none, the 8 base colours, or 16.
enum class ColourDepth : uint8_t { None, Eight, Sixteen };

ColourDepth colourDepthFor(int terminalColours);

// How one PC text attribute shows on the terminal. Colours are terminal
// colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6
// cyan, 7 white, 8-15 their bright forms).
struct CellStyle {
    int16_t foreground = 7;
    int16_t background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const CellStyle&) const = default;
};

// The attribute's low four bits are the foreground, bits 4-6 the background;
// bit 7 blinks while blinkEnabled (the mode control register's bit 5), and
// otherwise brightens the background. With 8 colours a bright foreground is
// its base colour in bold and a bright background its base colour; without
// colours the cell is reversed where its background is the lighter colour.
CellStyle cellStyle(uint8_t attribute, bool blinkEnabled, ColourDepth depth);

}  // namespace host
