#pragma once

#include <string>

namespace host {

// What the terminfo entry of $TERM tells of the terminal on a descriptor.
struct TerminalInfo {
    bool placesCursor = false;     // it can put the cursor at a cell (cup): a screen is possible
    bool mouse = false;            // it sends mouse reports (kmous)
    bool alternateScreen = false;  // it has a screen of its own for full-screen programs (smcup)
    std::string cursorNormal;      // the cursor shown as usual (cnorm)
    std::string screenReset;       // attributes off, leave the alternate screen (sgr0, rmcup)
    std::string screenEnter;       // enter the alternate screen again (smcup)
    std::string cursorAddress;     // the cursor to a cell (cup), with its parameters
    std::string lineDrawingEnter;  // switch to the line-drawing set (smacs)
    std::string lineDrawingExit;   // and back (rmacs)
};

// The sequence that puts the cursor at a row and column (from 0).
std::string cursorTo(const TerminalInfo& info, int row, int column);

// Nothing but placesCursor false when $TERM is unset or unknown, or the
// terminal cannot move its cursor to a cell.
TerminalInfo readTerminalInfo(int fd);

}  // namespace host
