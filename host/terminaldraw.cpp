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

namespace {

constexpr std::size_t kRowCells = pc::kColumns;

// Everything worked out for the other blink setting is forgotten.
void useBlink(Palette& palette, bool blinkEnabled) {
    if (blinkEnabled == palette.blink) {
        return;
    }
    palette.looks.fill(CellLook{});
    for (std::unique_ptr<AttributeCells>& cells : palette.recentCells) {
        if (cells) {
            cells->made.reset();
        }
    }
    palette.blink = blinkEnabled;
}

// The ncurses look of a PC attribute, worked out once for each attribute.
const CellLook& lookOf(Palette& palette, uint8_t attribute) {
    CellLook& look = palette.looks[attribute];
    if (look.known) {
        return look;
    }
    const CellStyle style = cellStyle(attribute, palette.blink, palette.depth);
    if (palette.depth != ColourDepth::None) {
        int& cached = palette.pairs[static_cast<std::size_t>(style.foreground * kTerminalColours +
                                                             style.background)];
        if (cached == kNoColourPair) {
            cached = std::max(alloc_pair(style.foreground, style.background), 0);
        }
        look.pair = static_cast<short>(cached);
    }
    look.attributes = A_NORMAL;
    look.attributes |= style.bold ? A_BOLD : A_NORMAL;
    look.attributes |= style.blink ? A_BLINK : A_NORMAL;
    look.attributes |= style.reverse ? A_REVERSE : A_NORMAL;
    look.known = true;
    return look;
}

// The cells of an attribute: one of the two last used, or the older of them
// taken over.
AttributeCells& cellsOf(Palette& palette, uint8_t attribute) {
    auto& recent = palette.recentCells;
    if (recent[0] && recent[0]->attribute == attribute) {
        return *recent[0];
    }
    std::swap(recent[0], recent[1]);
    if (!recent[0]) {
        // Left unset, cells not yet made take no memory pages.
        recent[0] = std::make_unique_for_overwrite<AttributeCells>();
    } else if (recent[0]->attribute == attribute) {
        return *recent[0];
    }
    recent[0]->attribute = attribute;
    recent[0]->made.reset();
    return *recent[0];
}

const cchar_t& cellOf(Palette& palette, uint8_t character, uint8_t attribute) {
    AttributeCells& cells = cellsOf(palette, attribute);
    cchar_t& cell = cells.cells[character];
    if (!cells.made[character]) {
        const CellLook& look = lookOf(palette, attribute);
        const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyphOf(character)), L'\0'};
        setcchar(&cell, text.data(), look.attributes, look.pair, nullptr);
        cells.made.set(character);
    }
    return cell;
}

// The glyphs a narrow cell holds, and the colour pairs its attribute bits do.
constexpr char32_t kFirstNarrowGlyph = U' ';
constexpr char32_t kLastNarrowGlyph = U'~';
constexpr short kLastNarrowPair = 255;

// A span whose every glyph is printable ASCII, in colour pairs that fit a
// chtype, goes in as narrow cells: ncurses copies those without looking up
// each character's width and rendering it, which the wide cells cost.
bool drawNarrowSpan(Palette& palette, int row, std::size_t first, std::size_t last,
                    const uint8_t* rowCells) {
    std::array<chtype, kRowCells> span;
    for (std::size_t column = first; column <= last; ++column) {
        const char32_t glyph = glyphOf(rowCells[2 * column]);
        const CellLook& look = lookOf(palette, rowCells[2 * column + 1]);
        if (glyph < kFirstNarrowGlyph || glyph > kLastNarrowGlyph || look.pair > kLastNarrowPair) {
            return false;
        }
        span[column - first] = static_cast<chtype>(glyph) | look.attributes |
                               static_cast<chtype>(COLOR_PAIR(look.pair));
    }
    mvwaddchnstr(stdscr, row, static_cast<int>(first), span.data(),
                 static_cast<int>(last - first + 1));
    return true;
}

// Cells first to last of a row (character and attribute bytes, as the text
// buffer holds them) into the window in one call. Such a call neither moves
// the cursor nor wraps: the bottom-right cell is drawn like any other, and
// cells beyond a smaller terminal are left out.
void drawSpan(Palette& palette, int row, std::size_t first, std::size_t last,
              const uint8_t* rowCells, bool blinkEnabled) {
    useBlink(palette, blinkEnabled);
    if (drawNarrowSpan(palette, row, first, last, rowCells)) {
        return;
    }
    std::array<cchar_t, kRowCells> span;
    for (std::size_t column = first; column <= last; ++column) {
        span[column - first] = cellOf(palette, rowCells[2 * column], rowCells[2 * column + 1]);
    }
    mvwadd_wchnstr(stdscr, row, static_cast<int>(first), span.data(),
                   static_cast<int>(last - first + 1));
}

}  // namespace

// Each row from its first changed cell to its last, in one call; the cells
// between that did not change go again unchanged, which ncurses sends nothing
// for.
void TerminalEdge::drawChangedCells(const pc::ScreenView& view) {
    const bool all = !shownValid_ || view.blinkEnabled != shownBlink_;
    const std::size_t cells = std::min(view.cells.size(), shown_.size()) / 2;
    for (std::size_t rowStart = 0; rowStart < cells; rowStart += kRowCells) {
        const std::size_t width = std::min(kRowCells, cells - rowStart);
        const uint8_t* now = view.cells.data() + 2 * rowStart;
        uint8_t* before = shown_.data() + 2 * rowStart;
        std::size_t first = 0;
        std::size_t end = width;
        if (!all) {
            while (first < width && now[2 * first] == before[2 * first] &&
                   now[2 * first + 1] == before[2 * first + 1]) {
                ++first;
            }
            while (end > first && now[2 * end - 2] == before[2 * end - 2] &&
                   now[2 * end - 1] == before[2 * end - 1]) {
                --end;
            }
        }
        if (first < end) {
            drawSpan(screen_->palette, static_cast<int>(rowStart / kRowCells), first, end - 1, now,
                     view.blinkEnabled);
            std::copy(now + 2 * first, now + 2 * end, before + 2 * first);
        }
    }
    shownValid_ = true;
    shownBlink_ = view.blinkEnabled;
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
    winsize size{};
    if (!screen_ || ::ioctl(screenFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
        return;
    }
    resizeterm(size.ws_row, size.ws_col);
    // The cells a smaller terminal cut off come back from what was shown.
    if (shownValid_) {
        for (int row = 0; row < pc::kRows; ++row) {
            drawSpan(screen_->palette, row, 0, kRowCells - 1,
                     shown_.data() + 2 * kRowCells * static_cast<std::size_t>(row), shownBlink_);
        }
    }
    clearok(curscr, TRUE);
    refreshScreen();
}

}  // namespace host
