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

// How one PC attribute draws: the ncurses attributes and colour pair.
struct CellLook {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    bool known = false;
};

// The terminal's colours as the screen draws with them: how many there are,
// the colour pairs made so far, and the look of each PC attribute, worked out
// once for the blink setting in looksBlink.
struct Palette {
    ColourDepth depth = ColourDepth::None;
    std::array<int, kTerminalColours * kTerminalColours> pairs{};  // by foreground, background
    std::array<CellLook, 256> looks{};                             // by PC attribute
    bool looksBlink = false;
    Palette() { pairs.fill(kNoColourPair); }
};

struct TerminalEdge::Screen {
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    Palette palette;
};

}  // namespace host
