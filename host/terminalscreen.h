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

struct TerminalEdge::Screen {
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    ColourDepth depth = ColourDepth::None;
    std::array<int, kTerminalColours * kTerminalColours> pairs{};  // by foreground, background
};

}  // namespace host
