#pragma once

#include <array>
#include <cstdint>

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

struct ViewState {
    static constexpr uint16_t pageHeight = 24;
    uint16_t pageTop = 0;
    uint16_t lineCounter = 0;  // the line after the last line drawn; the base of the next move
    uint8_t redrawPending = 1;
    uint8_t forceRedraw = 0;
};

struct ScreenState {
    uint16_t videoSegment = 0;
    uint8_t pageAttr = 0x07;
    uint8_t mousePresent = 0;
    uint8_t savedCursorStart = 0;  // savedCursorShape: start and end scan lines
    uint8_t savedCursorEnd = 0;
};

struct RunMode {
    uint8_t directVideo = 1;
    uint8_t noRetraceWait = 1;
    uint8_t pauseMode = 0;
};

// A counted input field. The lower bound is compared as signed 8-bit numbers,
// the upper one as unsigned.
struct InputField {
    uint8_t capacity = 0;
    uint8_t enteredLength = 0;
    std::array<uint8_t, 12> chars{};
    int8_t lowestChar = 0;
    uint8_t highestChar = 0;
};

inline constexpr InputField kPageFieldStart{3, 0, {}, 0x30, 0x39};
inline constexpr InputField kPatternFieldStart{12, 0, {}, 0x20, 0x80};

struct SearchState {
    InputField patternField = kPatternFieldStart;
    uint16_t searchLine = 0;
    uint16_t searchEnd = 0;
    uint16_t searchStart = 0;
    uint8_t wrapAllowed = 0;
    uint8_t matchRow = 0;
    uint8_t matchColumn = 0;
    uint8_t matchScreenColumn = 0;
    uint8_t highlightOn = 0;
    uint8_t chapterSearch = 0;
    // pageTop before an F2 or F3 set-up moved it: a chapter search that finds
    // nothing gives this view back, so a miss moves nothing.
    uint16_t topBeforeChapterSearch = 0;
};

}  // namespace viewer
