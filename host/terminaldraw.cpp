// Drawing the emulated screen.
#include <sys/ioctl.h>

#include <algorithm>

#include "host/terminaledge.h"
#include "host/terminalglyphs.h"
#include "terminalscreen.h"

namespace host {

namespace {

constexpr std::string_view kBellCharacter = "\a";

// The first of the screen's rows (or columns) that a terminal with room for
// fits of them shows: the top one, unless a shown cursor lies below what
// fits; then the one that makes the cursor's row the terminal's last.
int viewStart(int cursor, bool cursorShown, int fits) {
    return cursorShown && fits > 0 && cursor >= fits ? cursor - fits + 1 : 0;
}

bool inLineDrawingSet(chtype drawing) {
    return (drawing & A_ALTCHARSET) != 0;
}

}  // namespace

CellGlyphs cellGlyphs() {
    CellGlyphs glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto character = static_cast<uint8_t>(i);
        const char32_t glyph = glyphOf(character);
        const char letter = lineDrawingOf(character);
        if (localeBytesOf(glyph)) {
            glyphs[i] = {static_cast<wchar_t>(glyph), A_NORMAL};
        } else if (letter != 0 && inLineDrawingSet(NCURSES_ACS(letter))) {
            glyphs[i] = {static_cast<wchar_t>(NCURSES_ACS(letter) & A_CHARTEXT), A_ALTCHARSET};
        } else {
            glyphs[i] = {static_cast<wchar_t>(asciiStandIn(character)), A_NORMAL};
        }
    }
    return glyphs;
}

void TerminalEdge::lineModeOutput(std::span<const uint8_t> bytes) {
    if (!finished_ && !screen_) {
        writeTerminal(lineModeText(bytes, textGlyphs_));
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
    if (placeView()) {
        shownValid_ = false;  // every cell moved on the terminal
    }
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

void TerminalEdge::drawCell(int screenRow, int screenColumn, uint8_t character, uint8_t attribute,
                            bool blinkEnabled) {
    const int row = screenRow - viewRow_;
    const int column = screenColumn - viewColumn_;
    if (row < 0 || column < 0) {
        return;
    }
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
    const CellGlyph& glyph = s.glyphs[character];
    const std::array<wchar_t, 2> text = {glyph.character, L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes | glyph.attributes, static_cast<short>(pair), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move past it)
    // although it is drawn; a cell beyond a smaller terminal is left out.
    mvwadd_wch(stdscr, row, column, &cell);
}

// Which part of the 80 x 25 screen a smaller terminal shows: from the top
// left, shifted to bring a visible cursor in. True when the part changed.
bool TerminalEdge::placeView() {
    const int row = viewStart(cursorRow_, cursorVisible_, LINES);
    const int column = viewStart(cursorColumn_, cursorVisible_, COLS);
    const bool moved = row != viewRow_ || column != viewColumn_;
    viewRow_ = row;
    viewColumn_ = column;
    return moved;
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
    const int row = cursorRow_ - viewRow_;
    const int column = cursorColumn_ - viewColumn_;
    const bool fits = row >= 0 && row < rows && column >= 0 && column < columns;
    const int show = cursorVisible_ && fits ? 1 : 0;
    if (show != cursorShown_) {
        curs_set(show);
        cursorShown_ = show;
    }
    if (fits) {
        wmove(stdscr, row, column);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalEdge::handleResize() {
    winsize size{};
    if (!screen_ || ::ioctl(screenFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
        return;
    }
    resizeterm(size.ws_row, size.ws_col);
    placeView();
    // The cells a smaller terminal cut off come back from what was shown,
    // each where the view now puts it.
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
