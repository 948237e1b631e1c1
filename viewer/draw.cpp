// Page drawing and the status line: a page of up to 24 lines straight into
// the text buffer or through DOS standard output, the clear of the page area,
// the status row, the cursor and the retrace wait.
#include <algorithm>
#include <optional>
#include <vector>

#include "docimage/characters.h"
#include "docimage/layout.h"
#include "docimage/records.h"
#include "screenplaces.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

constexpr uint8_t kClearCharacter = 0x00;  // the direct clear leaves character 00h, not a blank
constexpr int kPageAreaCells = ViewState::pageHeight * pc::kColumns;

// Column 79 of the status row is never written.
constexpr uint8_t kStatusTextColumns = layout::kStatusTextLength;
constexpr uint16_t kNoLineEndFrom = pc::kColumns;  // a stored length of 80 or more fills the row

// The number of lines from lineCounter on that one page shows: 24, fewer on
// the last page, none from a top at or past the end.
int linesOnPage(uint16_t lineCounter, uint16_t lineCount) {
    return std::clamp(lineCount - lineCounter, 0, static_cast<int>(ViewState::pageHeight));
}

uint16_t statusTextFor(const RunMode& mode) {
    return mode.pauseMode != 0 ? layout::kPauseStatusTextAt : layout::kStatusTextAt;
}

}  // namespace

void Viewer::drawPageDirect() {
    clearTextArea();
    uint16_t record = docimage::findRecord(segment_, static_cast<uint16_t>(view.lineCounter + 1));
    uint8_t attribute = screen.pageAttr;
    const int lines = linesOnPage(view.lineCounter, header_.lineCount());
    uint16_t rowStart = 0;
    for (int i = 0; i < lines; ++i) {
        const DrawnLine drawn = drawLineDirect(record, rowStart, attribute);
        attribute = drawn.attribute;
        record = drawn.next;
        rowStart = static_cast<uint16_t>(rowStart + pc::kRowBytes);
        ++view.lineCounter;
    }
}

// Cells go one after another from the row start; a TAB is 8 blanks wherever
// it stands and a mark byte switches the attribute without taking a cell.
// The format keeps every line within 80 cells; a wider one is cut at the end
// of its row, so it can neither spill into the rows below (the status row
// among them) nor leave the buffer.
Viewer::DrawnLine Viewer::drawLineDirect(uint16_t record, uint16_t rowStart, uint8_t attribute) {
    const docimage::RecordText text = docimage::recordLength(segment_, record);
    const uint16_t next = docimage::nextRecord(text);
    const int rowEnd = rowStart + pc::kRowBytes;
    int at = rowStart;
    const auto putNext = [&](uint8_t character) {
        if (at >= rowEnd) {
            return;
        }
        putCell(static_cast<uint16_t>(at), character, attribute);
        at += pc::kCellBytes;
    };

    for (uint16_t i = 0; i < text.length; ++i) {
        const uint8_t b = segment_.byte(static_cast<uint16_t>(text.text + i));
        if (b == docimage::kTab) {
            for (int blank = 0; blank < docimage::kTabWidth; ++blank) {
                putNext(pc::kBlank);
            }
            continue;
        }
        if (const std::optional<docimage::MarkPair> mark = header_.markFor(b)) {
            attribute = attribute == mark->markAttr ? header_.textAttr() : mark->markAttr;
            continue;
        }
        if (at >= rowEnd) {
            continue;
        }
        if (mode.noRetraceWait == 0) {
            waitRetrace();
        }
        putNext(b);
    }
    return {attribute, next};
}

void Viewer::drawPageDos() {
    clearTextArea();
    drawStatusLine();
    setCursor(0, 0);
    const int lines = linesOnPage(view.lineCounter, header_.lineCount());
    uint16_t record = docimage::findRecord(segment_, static_cast<uint16_t>(view.lineCounter + 1));
    for (int i = 0; i < lines; ++i) {
        const docimage::RecordText text = docimage::recordLength(segment_, record);
        if (text.length == 0) {
            writeStdout(layout::kLineEndAt, layout::kLineEndLength);
            record = text.text;
        } else {
            const docimage::ExpandedLine line =
                docimage::expandTabs(segment_, text.text, text.length);
            writeStdout(line.buffer, line.length);
            // The test is on the stored length, not on the expanded width.
            if (text.length < kNoLineEndFrom) {
                writeStdout(layout::kLineEndAt, layout::kLineEndLength);
            }
            record = line.next;
        }
        ++view.lineCounter;
    }
    setCursor(search.matchRow, search.matchColumn);
}

void Viewer::clearTextArea() {
    if (mode.directVideo == 0) {
        machine_.biosScrollUp(pc::kBlankWholeWindow, screen.pageAttr, 0, 0, kLastPageRow,
                              pc::kLastColumn);
        return;
    }
    if (mode.noRetraceWait == 0) {
        waitRetrace();
    }
    fillCells(kPageAreaCells, kClearCharacter, header_.textAttr());
}

void Viewer::putCell(uint16_t at, uint8_t character, uint8_t attribute) {
    machine_.videoWrite(screen.videoSegment, at, character);
    machine_.videoWrite(screen.videoSegment, static_cast<uint16_t>(at + 1), attribute);
}

// The first `cells` cells of the buffer, one after another from its start.
void Viewer::fillCells(int cells, uint8_t character, uint8_t attribute) {
    for (int cell = 0; cell < cells; ++cell) {
        putCell(static_cast<uint16_t>(cell * pc::kCellBytes), character, attribute);
    }
}

// Returns at once when a retrace is already in progress; there is no time
// limit, the adapter reports one at regular intervals.
void Viewer::waitRetrace() {
    while ((machine_.portIn(pc::kStatusPort) & pc::kRetraceBit) == 0) {
    }
}

// Writes 79 cells of row 24 one BIOS call at a time, moving the cursor after
// each but the last, so the cursor is left at (24, 78).
void Viewer::drawStatusText(uint16_t text) {
    setCursor(kStatusRow, 0);
    const uint8_t attribute = header_.statusAttr();
    for (uint8_t column = 0; column < kStatusTextColumns; ++column) {
        const uint8_t character = segment_.byte(static_cast<uint16_t>(text + column));
        machine_.biosWriteCharAttr(pc::kVideoPage, character, attribute, 1);
        if (column + 1 < kStatusTextColumns) {
            setCursor(kStatusRow, static_cast<uint8_t>(column + 1));
        }
    }
}

void Viewer::drawStatusLine() {
    drawInitialStatus();
    setCursor(kStatusRow, kStatusParkColumn);
}

void Viewer::drawInitialStatus() {
    setCursor(kStatusRow, 0);
    drawStatusText(statusTextFor(mode));
}

void Viewer::setCursor(uint8_t row, uint8_t column) {
    machine_.biosSetCursorPosition(pc::kVideoPage, row, column);
}

// No caller looks at the result of this write.
void Viewer::writeStdout(uint16_t buffer, uint16_t count) {
    writeSegment(pc::kStdoutHandle, buffer, count);
}

pc::DosResult Viewer::writeSegment(uint16_t handle, uint16_t offset, uint16_t count) {
    const std::vector<uint8_t> bytes = segment_.read(offset, count);
    return machine_.dosWrite(handle, bytes);
}

}  // namespace viewer
