// Drawing the emulated screen.
#include <sys/ioctl.h>

#include <algorithm>

#include "host/terminaledge.h"
#include "host/terminalglyphs.h"
#include "terminalscreen.h"

namespace host {

namespace {

constexpr std::string_view kBellCharacter = "\a";

}  // namespace

void TerminalEdge::lineModeOutput(std::span<const uint8_t> bytes) {
    if (!finished_ && !screen_) {
        writeTerminal(lineModeText(bytes));
    }
}

void TerminalEdge::bell() {
    if (screen_) {
        beep();
    } else if (!finished_) {
        writeTerminal(kBellCharacter);
    }
}

void TerminalEdge::present(const pc::ScreenView& view) {
    if (finished_ || !view.screenMode || !enterScreen()) {
        return;
    }
    const int row = std::min<int>(view.cursorRow, pc::kRows - 1);
    const int column = std::min<int>(view.cursorColumn, pc::kColumns - 1);
    const bool cursorMoved =
        row != cursorRow_ || column != cursorColumn_ || view.cursorVisible != cursorVisible_;
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorVisible_ = view.cursorVisible;
    const bool cellsChanged =
        !shownValid_ || view.blinkEnabled != shownBlink_ ||
        !std::equal(view.cells.begin(),
                    view.cells.begin() +
                        static_cast<std::ptrdiff_t>(std::min(view.cells.size(), shown_.size())),
                    shown_.begin());
    if (cellsChanged) {
        drawChangedCells(view);
    }
    if (cellsChanged || cursorMoved) {
        refreshScreen();
    }
}

void TerminalEdge::drawChangedCells(const pc::ScreenView& view) {
    const bool all = !shownValid_ || view.blinkEnabled != shownBlink_;
    const std::size_t cells = std::min(view.cells.size(), shown_.size()) / 2;
    for (std::size_t i = 0; i < cells; ++i) {
        const uint8_t character = view.cells[2 * i];
        const uint8_t attribute = view.cells[2 * i + 1];
        if (all || shown_[2 * i] != character || shown_[2 * i + 1] != attribute) {
            drawCell(static_cast<int>(i) / pc::kColumns, static_cast<int>(i) % pc::kColumns,
                     character, attribute, view.blinkEnabled);
            shown_[2 * i] = character;
            shown_[2 * i + 1] = attribute;
        }
    }
    shownValid_ = true;
    shownBlink_ = view.blinkEnabled;
}

void TerminalEdge::drawCell(int row, int column, uint8_t character, uint8_t attribute,
                            bool blinkEnabled) {
    Screen& s = *screen_;
    const CellStyle style = cellStyle(attribute, blinkEnabled, s.depth);
    int pair = 0;
    if (s.depth != ColourDepth::None) {
        int& cached = s.pairs[static_cast<std::size_t>(style.foreground * kTerminalColours +
                                                       style.background)];
        if (cached == kNoColourPair) {
            cached = std::max(alloc_pair(style.foreground, style.background), 0);
        }
        pair = cached;
    }
    attr_t attributes = A_NORMAL;
    attributes |= style.bold ? A_BOLD : A_NORMAL;
    attributes |= style.blink ? A_BLINK : A_NORMAL;
    attributes |= style.reverse ? A_REVERSE : A_NORMAL;
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyphOf(character)), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes, static_cast<short>(pair), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move past it)
    // although it is drawn; a cell beyond a smaller terminal is left out.
    mvwadd_wch(stdscr, row, column, &cell);
}

// Shows the part of the 80 x 25 screen that fits the terminal, the cursor
// where the emulated cursor is when it is visible there. The screen is drawn
// into the terminal's own window, not into a pad of its own: shown_ already
// keeps every cell, and a pad would hold another 56 KiB copy.
void TerminalEdge::refreshScreen() {
    const int rows = std::min(LINES, pc::kRows);
    const int columns = std::min(COLS, pc::kColumns);
    if (rows <= 0 || columns <= 0) {
        return;
    }
    const int show = cursorVisible_ && cursorRow_ < rows && cursorColumn_ < columns ? 1 : 0;
    if (show != cursorShown_) {
        curs_set(show);
        cursorShown_ = show;
    }
    if (cursorRow_ < rows && cursorColumn_ < columns) {
        wmove(stdscr, cursorRow_, cursorColumn_);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalEdge::handleResize() {
    const bool continued = guard_.takeContinued();
    winsize size{};
    if (!screen_ || ::ioctl(screenFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
        return;
    }
    if (continued) {
        // Given back during the stop, the cursor shows; ncurses still takes
        // it for hidden.
        curs_set(1);
        cursorShown_ = 1;
    }
    resizeterm(size.ws_row, size.ws_col);
    registerScreen();
    // The cells a smaller terminal cut off come back from what was shown.
    if (shownValid_) {
        for (std::size_t i = 0; i < shown_.size() / 2; ++i) {
            drawCell(static_cast<int>(i) / pc::kColumns, static_cast<int>(i) % pc::kColumns,
                     shown_[2 * i], shown_[2 * i + 1], shownBlink_);
        }
    }
    clearok(curscr, TRUE);
    refreshScreen();
}

}  // namespace host
