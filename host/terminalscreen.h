#pragma once

// The ncurses side of the terminal edge, shared by its set-up and its drawing.

#include <array>
#include <bitset>
#include <cstdio>
#include <memory>

#include "host/terminalcolours.h"
#include "host/terminaledge.h"

// Included last: its macros must not reach the headers above.
#include <ncursesw/curses.h>

namespace host {

constexpr int kNoColourPair = -1;
constexpr int kTerminalColours = 16;

// What a cell holds for a CP437 character: the character and the attributes
// it needs (the alternate character set for a line-drawing one).
struct CellGlyph {
    wchar_t character = L' ';
    attr_t attributes = A_NORMAL;
};
using CellGlyphs = std::array<CellGlyph, 256>;

// Each CP437 character as the locale writes its glyph, else as the
// terminal's line-drawing character, else as its ASCII stand-in. The
// line-drawing set is known once the screen is set up.
CellGlyphs cellGlyphs();

// The same rule for plain text written outside the screen (the copy left
// after an end): the line-drawing characters go out switched to the set and
// back. Known once the screen is set up.
TextGlyphs screenCopyGlyphs(const TerminalInfo& info);

// How one PC attribute draws: the ncurses attributes and colour pair.
struct CellLook {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    bool known = false;
};

// The drawn cells of one PC attribute, by PC character, each made when it is
// first drawn.
struct AttributeCells {
    uint8_t attribute = 0;
    std::bitset<256> made;
    std::array<cchar_t, 256> cells;
};

// The terminal's colours as the screen draws with them: how many there are,
// the colour pairs made so far, the look of each PC attribute, and the drawn
// cells of the two attributes last drawn in (a page draws almost all of its
// cells in two: the text's and the status line's), all for the blink
// setting in blink.
struct Palette {
    ColourDepth depth = ColourDepth::None;
    std::array<int, kTerminalColours * kTerminalColours> pairs{};  // by foreground, background
    std::array<CellLook, 256> looks{};                             // by PC attribute
    std::array<std::unique_ptr<AttributeCells>, 2> recentCells;    // the last used first
    bool blink = false;
    Palette() { pairs.fill(kNoColourPair); }
};

struct TerminalEdge::Screen {
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    Palette palette;
    CellGlyphs glyphs{};
};

}  // namespace host
