#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "docimage/variables.h"
#include "pc/facts.h"

namespace viewer {

// A 16-bit key value: an extended key (or a mouse event) gives its scan code
// with a zero high byte, an ordinary key its character with a non-zero high byte.
using KeyCode = uint16_t;

inline constexpr uint8_t lowByte(KeyCode key) {
    return static_cast<uint8_t>(key & 0xFF);
}
inline constexpr uint8_t highByte(KeyCode key) {
    return static_cast<uint8_t>(key >> 8);
}
inline constexpr bool isExtended(KeyCode key) {
    return highByte(key) == 0;
}

inline constexpr uint8_t kOrdinaryHigh = 0x07;  // high byte of an ordinary key from readKey

// What a command hands to the key step when the page is only to come back at
// the same top: an extended code that is neither ESC nor a navigation code.
inline constexpr KeyCode kRedrawOnlyKey = 0x0000;

namespace variables = docimage::variables;

// Which lines the page shows, and whether the next main-loop pass draws it.
struct ViewState {
    // The lines on one page: every row but the status row.
    static constexpr uint16_t pageHeight = pc::kRows - 1;
    // The first line shown. The main loop sets it from lineCounter before it
    // draws; a chapter search's set-up moves it to where its search begins.
    uint16_t pageTop = 0;
    // The line after the last line drawn: the base of the next move. The key
    // step stores its target top here, and the ordinary-key handler its own;
    // export, print and the hard copy count the lines they write in it.
    uint16_t lineCounter = 0;
    // 1: the next main-loop pass draws the page from lineCounter. The key step
    // sets it before each key; the key handlers withdraw it where nothing
    // moved, and export and print set it again.
    uint8_t redrawPending = variables::kRedrawPendingStart;
    // 1: the page area no longer shows the page (export, print and the help
    // box set it), so the next key that moves nothing has the page drawn
    // again at the same top and uses it up; a navigation key leaves it set.
    uint8_t forceRedraw = 0;
};

// The screen as start-up found and chose it.
struct ScreenState {
    // The text buffer drawn into, B800h or B000h; chosen at start-up.
    uint16_t videoSegment = 0;
    // The attribute of the whole-screen fill and of the clears through the
    // BIOS, and the one each page's direct drawing starts in: the header's
    // text attribute on a colour buffer from start-up on, 07h at the exit.
    uint8_t pageAttr = variables::kPageAttrStart;
    uint8_t mousePresent = 0;  // 1 when start-up found a mouse driver
    // The cursor shape at start-up, start and end scan lines: showing the
    // cursor and every end set it back.
    uint8_t savedCursorStart = 0;
    uint8_t savedCursorEnd = 0;
};

// The output modes, fixed by the command-line switch for the whole run.
struct RunMode {
    uint8_t directVideo = variables::kDirectVideoStart;      // 0 after /s and /p: pages through DOS
    uint8_t noRetraceWait = variables::kNoRetraceWaitStart;  // 0 after /c: wait for each retrace
    uint8_t pauseMode = 0;                                   // 1 after /p: any key pages on
};

// A counted input field that the line editor fills. The lower bound is
// compared as signed 8-bit numbers, the upper one as unsigned.
struct InputField {
    uint8_t capacity = 0;       // how many characters an entry takes at most
    uint8_t enteredLength = 0;  // how many the last entry took
    // The characters, room for the widest field.
    std::array<uint8_t, variables::kPatternFieldStart.capacity> chars{};
    int8_t lowestChar = 0;    // the lowest byte taken
    uint8_t highestChar = 0;  // the highest byte taken

    // The characters the last entry left, never more than there are slots.
    std::size_t entered() const { return std::min<std::size_t>(enteredLength, chars.size()); }
};

// A field as the image starts it: empty, with its capacity and byte range.
constexpr InputField startField(variables::FieldStart field) {
    return {field.capacity, 0, {}, static_cast<int8_t>(field.lowestChar), field.highestChar};
}
inline constexpr InputField kPageFieldStart = startField(variables::kPageFieldStart);
inline constexpr InputField kPatternFieldStart = startField(variables::kPatternFieldStart);

// The search: what it looks for, the lines it scans, the match it shows.
struct SearchState {
    // The pattern typed at the find prompt, folded to lower case, or the one
    // byte a chapter search looks for; kept for the next repeat.
    InputField patternField = kPatternFieldStart;
    // The scan goes on after this line: the set-up sets it to pageTop, the
    // wrap to 0 (line 0 itself is not scanned again), a match to its line,
    // so a repeat starts after the match.
    uint16_t searchLine = 0;
    // The scan stops before this line: lineCount from the set-up, searchStart
    // for the wrapped leg.
    uint16_t searchEnd = 0;
    // The line the fresh search started from, where the wrapped leg ends. Set
    // by the set-up; every key that starts no search clears it.
    uint16_t searchStart = 0;
    // 1: a leg that finds nothing may wrap once to the top. A fresh set-up
    // from a pageTop other than 0 sets it; the wrap uses it up.
    uint8_t wrapAllowed = 0;
    // The match shown: its row on the page and its byte position in its
    // line; in DOS output the cursor is left there after a page is drawn.
    // Both 0 while none is shown.
    uint8_t matchRow = 0;
    uint8_t matchColumn = 0;
    // The screen column of the match's first cell, TABs and mark bytes
    // counted; worked out before each paint of the highlight.
    uint8_t matchScreenColumn = 0;
    // 1 while the match is painted: set by a match, cleared by a miss and by
    // every key that starts no search.
    uint8_t highlightOn = 0;
    uint8_t chapterSearch = 0;  // 1 from an F2 or F3 set-up until its search ends
    // pageTop before an F2 or F3 set-up moved it: a chapter search that finds
    // nothing gives this view back, so a miss moves nothing.
    uint16_t topBeforeChapterSearch = 0;
};

}  // namespace viewer
