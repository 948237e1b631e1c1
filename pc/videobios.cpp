// The video BIOS, interrupt 10h, with its teletype that DOS's console output
// goes through, and the equipment list, interrupt 11h. The machine has one
// display page, page 0.
#include <algorithm>

#include "pc/machine.h"

namespace pc {

void Machine::biosSetCursorShape(uint8_t startLine, uint8_t endLine) {
    noteActivity();
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
}

void Machine::biosSetCursorPosition(uint8_t /*page*/, uint8_t row, uint8_t column) {
    touchScreen();
    cursorRow_ = row;
    cursorColumn_ = column;
}

CursorInfo Machine::biosReadCursor(uint8_t /*page*/) const {
    return {cursorRow_, cursorColumn_, cursorStart_, cursorEnd_};
}

void Machine::biosScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                           uint8_t bottom, uint8_t right) {
    touchScreen();
    scrollWindow(lines, attribute, top, left, std::min<int>(bottom, kLastRow),
                 std::min<int>(right, kLastColumn));
}

void Machine::biosWriteCharAttr(uint8_t /*page*/, uint8_t character, uint8_t attribute,
                                uint16_t count) {
    touchScreen();
    writeCells(character, &attribute, count);
}

void Machine::biosWriteChar(uint8_t /*page*/, uint8_t character, uint16_t count) {
    touchScreen();
    writeCells(character, nullptr, count);
}

// 0Bh/00h: in a text mode the colour sets the border.
void Machine::biosSetBorder(uint8_t colour) {
    noteActivity();
    border_ = colour & kBorderColourMask;
    ++borderWrites_;
}

// 12h/10h: an EGA or VGA BIOS answers the mode in effect and 256 KB of memory;
// any other BIOS leaves the word as the caller set it.
uint16_t Machine::biosEgaInfo(uint16_t answerWord) const {
    if (!config_.egaBios) {
        return answerWord;
    }
    return (config_.monochrome ? kEgaMonochromeMode : kEgaColourMode) | kEgaMemory256k;
}

// Interrupt 11h.
uint16_t Machine::biosEquipmentList() const {
    const auto video = static_cast<uint16_t>(config_.equipmentVideo & equipment::kVideoMask);
    return static_cast<uint16_t>(equipment::kDiskette | (video << equipment::kVideoShift));
}

// One character as the BIOS teletype writes it: glyphs keep their cell's
// attribute and move the cursor on, wrapping at the end of a row.
void Machine::consoleChar(uint8_t character) {
    switch (character) {
        case kCarriageReturn:
            cursorColumn_ = 0;
            return;
        case kLineFeed:
            lineFeed();
            return;
        case kBackspace:
            if (cursorColumn_ > 0) {
                --cursorColumn_;
            }
            return;
        case kBell:
            edge_.bell();
            return;
        default:
            break;
    }
    displayBuffer().write(TextBuffer::cellOffset(cursorRow_, cursorColumn_), character);
    if (cursorColumn_ < kLastColumn) {
        ++cursorColumn_;
        return;
    }
    cursorColumn_ = 0;
    lineFeed();
}

// One row down; at the bottom row the screen scrolls up and the new row is
// blank in the attribute of the cell under the cursor.
void Machine::lineFeed() {
    if (cursorRow_ < kLastRow) {
        ++cursorRow_;
        return;
    }
    cursorRow_ = kLastRow;
    const uint8_t attribute =
        displayBuffer().attribute(cursorRow_, std::min<int>(cursorColumn_, kLastColumn));
    scrollWindow(1, attribute, 0, 0, kLastRow, kLastColumn);
}

// Moves the window's rows up by lines (0: the whole window) and blanks the
// rows freed at its bottom in the attribute.
void Machine::scrollWindow(uint8_t lines, uint8_t attribute, int top, int left, int bottom,
                           int right) {
    if (top > bottom || left > right) {
        return;
    }
    TextBuffer& buffer = displayBuffer();
    const int height = bottom - top + 1;
    const int shift = (lines == kBlankWholeWindow || lines >= height) ? height : lines;
    for (int row = top; row <= bottom; ++row) {
        const int source = row + shift;
        for (int column = left; column <= right; ++column) {
            const uint16_t to = TextBuffer::cellOffset(row, column);
            if (source <= bottom) {
                const uint16_t from = TextBuffer::cellOffset(source, column);
                buffer.write(to, buffer.read(from));
                buffer.write(static_cast<uint16_t>(to + 1),
                             buffer.read(static_cast<uint16_t>(from + 1)));
            } else {
                buffer.write(to, kBlank);
                buffer.write(static_cast<uint16_t>(to + 1), attribute);
            }
        }
    }
}

// Writes count cells from the cursor on, the cursor staying where it is;
// without an attribute each cell keeps its own.
void Machine::writeCells(uint8_t character, const uint8_t* attribute, uint16_t count) {
    TextBuffer& buffer = displayBuffer();
    const uint16_t start = TextBuffer::cellOffset(cursorRow_, cursorColumn_);
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t at = start + static_cast<uint32_t>(kCellBytes) * i;
        if (at >= TextBuffer::kBytes) {
            return;
        }
        buffer.write(static_cast<uint16_t>(at), character);
        if (attribute != nullptr) {
            buffer.write(static_cast<uint16_t>(at + 1), *attribute);
        }
    }
}

}  // namespace pc
