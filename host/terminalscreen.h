#pragma once

// The ncurses side of the terminal edge, shared by its set-up and its drawing.

#include <array>
#include <cstdio>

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

struct TerminalEdge::Screen {
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    ColourDepth depth = ColourDepth::None;
    CellGlyphs glyphs{};
    std::array<int, kTerminalColours * kTerminalColours> pairs{};  // by foreground, background
};

}  // namespace host
