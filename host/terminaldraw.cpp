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

// The terminal's line-drawing set as ncurses has read it from terminfo.
LineDrawingSet terminalLineDrawing() {
    LineDrawingSet set{};
    for (std::size_t letter = 0; letter < set.size(); ++letter) {
        const chtype drawing = NCURSES_ACS(letter);
        if ((drawing & A_ALTCHARSET) != 0) {
            set[letter] = static_cast<char>(drawing & A_CHARTEXT);
        }
    }
    return set;
}

}  // namespace

CellGlyphs cellGlyphs() {
    const LineDrawingSet lineDrawing = terminalLineDrawing();
    CellGlyphs glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphChoice choice = chooseGlyph(static_cast<uint8_t>(i), lineDrawing);
        const bool drawn = choice.kind == GlyphChoice::Kind::LineDrawing;
        glyphs[i] = {static_cast<wchar_t>(choice.character), drawn ? A_ALTCHARSET : A_NORMAL};
    }
    return glyphs;
}

TextGlyphs screenCopyGlyphs(const TerminalInfo& info) {
    LineDrawingText lineDrawing{info.lineDrawingEnter, info.lineDrawingExit, {}};
    if (!lineDrawing.enter.empty() && !lineDrawing.exit.empty()) {
        lineDrawing.characters = terminalLineDrawing();
    }
    return TextGlyphs::ofCurrentLocale(lineDrawing);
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
    const bool cellsChanged = drawChangedCells(view);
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

const cchar_t& cellOf(Palette& palette, const CellGlyphs& glyphs, uint8_t character,
                      uint8_t attribute) {
    AttributeCells& cells = cellsOf(palette, attribute);
    cchar_t& cell = cells.cells[character];
    if (!cells.made[character]) {
        const CellLook& look = lookOf(palette, attribute);
        const CellGlyph& glyph = glyphs[character];
        const std::array<wchar_t, 2> text = {glyph.character, L'\0'};
        setcchar(&cell, text.data(), look.attributes | glyph.attributes, look.pair, nullptr);
        cells.made.set(character);
    }
    return cell;
}

// The glyphs a narrow cell holds, and the colour pairs its attribute bits do.
constexpr wchar_t kFirstNarrowGlyph = L' ';
constexpr wchar_t kLastNarrowGlyph = L'~';
constexpr short kLastNarrowPair = 255;

// A span whose every glyph is printable ASCII (a line-drawing one included:
// its letter is), in colour pairs that fit a chtype, goes in as narrow cells:
// ncurses copies those without looking up each character's width and
// rendering it, which the wide cells cost.
bool drawNarrowSpan(Palette& palette, const CellGlyphs& glyphs, int row, int column,
                    const uint8_t* cells, std::size_t count) {
    std::array<chtype, kRowCells> span;
    for (std::size_t i = 0; i < count; ++i) {
        const CellGlyph& glyph = glyphs[cells[2 * i]];
        const CellLook& look = lookOf(palette, cells[2 * i + 1]);
        if (glyph.character < kFirstNarrowGlyph || glyph.character > kLastNarrowGlyph ||
            look.pair > kLastNarrowPair) {
            return false;
        }
        span[i] = static_cast<chtype>(glyph.character) | glyph.attributes | look.attributes |
                  static_cast<chtype>(COLOR_PAIR(look.pair));
    }
    mvwaddchnstr(stdscr, row, column, span.data(), static_cast<int>(count));
    return true;
}

// count cells (character and attribute bytes, as the text buffer holds them)
// into the window at row and column in one call. Such a call neither moves
// the cursor nor wraps: the bottom-right cell is drawn like any other, and
// cells beyond a smaller terminal are left out.
void drawSpan(Palette& palette, const CellGlyphs& glyphs, int row, int column, const uint8_t* cells,
              std::size_t count, bool blinkEnabled) {
    useBlink(palette, blinkEnabled);
    if (drawNarrowSpan(palette, glyphs, row, column, cells, count)) {
        return;
    }
    std::array<cchar_t, kRowCells> span;
    for (std::size_t i = 0; i < count; ++i) {
        span[i] = cellOf(palette, glyphs, cells[2 * i], cells[2 * i + 1]);
    }
    mvwadd_wchnstr(stdscr, row, column, span.data(), static_cast<int>(count));
}

}  // namespace

// Each row from its first changed cell to its last, in one call; the cells
// between that did not change go again unchanged, which ncurses sends nothing
// for. True when anything was drawn: then the terminal needs a refresh.
bool TerminalEdge::drawChangedCells(const pc::ScreenView& view) {
    const bool all = !shownValid_ || view.blinkEnabled != shownBlink_;
    bool drawn = all;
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
            drawRow(static_cast<int>(rowStart / kRowCells), first, end - 1, now, view.blinkEnabled);
            std::copy(now + 2 * first, now + 2 * end, before + 2 * first);
            drawn = true;
        }
    }
    shownValid_ = true;
    shownBlink_ = view.blinkEnabled;
    return drawn;
}

// Cells first to last of a screen row, where the view puts them.
void TerminalEdge::drawRow(int screenRow, std::size_t first, std::size_t last,
                           const uint8_t* rowCells, bool blinkEnabled) {
    const int row = screenRow - viewRow_;
    const std::size_t from = std::max(first, static_cast<std::size_t>(viewColumn_));
    if (row < 0 || from > last) {
        return;
    }
    drawSpan(screen_->palette, screen_->glyphs, row, static_cast<int>(from) - viewColumn_,
             rowCells + 2 * from, last - from + 1, blinkEnabled);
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
    placeView();
    registerScreen();
    // The cells a smaller terminal cut off come back from what was shown,
    // each where the view now puts it.
    if (shownValid_) {
        for (int row = 0; row < pc::kRows; ++row) {
            drawRow(row, 0, kRowCells - 1,
                    shown_.data() + pc::kRowBytes * static_cast<std::size_t>(row), shownBlink_);
        }
    }
    clearok(curscr, TRUE);
    refreshScreen();
}

}  // namespace host
