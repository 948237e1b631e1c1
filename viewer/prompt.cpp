// The ordinary-key handler with its page prompt, and the line editor that
// fills a counted input field from the keyboard.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "docimage/layout.h"
#include "screenplaces.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

constexpr uint16_t kDecimalBase = 10;

bool isDigit(uint8_t character) {
    return character >= '0' && character <= '9';
}

// The lower bound is compared as signed 8-bit numbers, the upper one as
// unsigned, so a field whose lower bound lies below 80h takes no byte from
// 80h up, whatever its upper bound says.
bool refuses(const InputField& field, uint8_t character) {
    return static_cast<int8_t>(character) < field.lowestChar || character > field.highestChar;
}

}  // namespace

// A digit opens the page prompt; any other character, and a cancelled page
// entry, moves lineCounter one page back and asks for no redraw.
uint16_t Viewer::handleCharKey(uint8_t character) {
    if (isDigit(character)) {
        restoreCursor();
        showPagePrompt();
        // The digit that opened the prompt is not part of the entry.
        const bool cancelled = editField(pageField);
        if (!cancelled) {
            view.lineCounter = parsePageNumber();
            drawStatusLine();
            hideCursor();
            view.redrawPending = 1;
            return view.lineCounter;
        }
    }
    const auto pageBack = static_cast<int16_t>(view.lineCounter - ViewState::pageHeight);
    view.lineCounter = pageBack < 0 ? 0 : static_cast<uint16_t>(pageBack);
    drawStatusLine();
    hideCursor();
    return view.lineCounter;
}

void Viewer::showPagePrompt() {
    setCursor(kStatusRow, kPagePromptColumn);
    writeStdout(layout::kPagePromptAt, segment_.byte(layout::kPagePromptCountAt));
    setCursor(kStatusRow, kPageDigitColumn);
}

// The digits entered as a decimal number, summed in 16 bits; no digit is
// page 0, which leaves the page where it is.
uint16_t Viewer::parsePageNumber() {
    uint16_t number = 0;
    for (std::size_t i = 0; i < pageField.entered(); ++i) {
        number = static_cast<uint16_t>(number * kDecimalBase + (pageField.chars[i] - '0'));
    }
    return pageToTop(number);
}

// Every entry starts empty. Backspace wipes the last character from the
// screen, ESC cancels, Enter ends the entry, an extended key is dropped whole
// and a refused byte is ignored without echo; the entry ends by itself when
// the field is full. enteredLength counts what was taken, however it ended.
bool Viewer::editField(InputField& field) {
    const std::size_t capacity = std::min<std::size_t>(field.capacity, field.chars.size());
    std::size_t taken = 0;
    const auto end = [&](bool cancelled) {
        field.enteredLength = static_cast<uint8_t>(taken);
        return cancelled;
    };
    for (;;) {
        const uint8_t character = machine_.dosInput();
        if (character == pc::kBackspace) {
            if (taken > 0) {
                --taken;
                const pc::CursorInfo cursor = machine_.biosReadCursor(pc::kVideoPage);
                const auto column = static_cast<uint8_t>(cursor.column > 0 ? cursor.column - 1 : 0);
                machine_.biosSetCursorPosition(pc::kVideoPage, cursor.row, column);
                machine_.biosWriteChar(pc::kVideoPage, pc::kBlank, 1);
            }
        } else if (character == pc::kEsc) {
            return end(true);
        } else if (character == pc::kCarriageReturn) {
            return end(false);
        } else if (character == pc::kExtendedLead) {
            machine_.dosInput();  // the scan code, never taken as a character
        } else if (!refuses(field, character)) {
            field.chars[taken++] = character;
            machine_.dosCharOut(character);
            if (taken >= capacity) {
                return end(false);
            }
        }
    }
}

}  // namespace viewer
