#pragma once

#include <array>
#include <cstdint>

#include "docimage/layout.h"

// The viewer's variables in its region, 3BAh to 3FDh, and the values every
// image stores there before the program starts. Words are little-endian. The
// viewer's state types take these start values as their defaults; every
// variable without a start value of its own here starts at 0.
namespace docimage::variables {

// ViewState.
inline constexpr uint16_t kPageTopAt = 0x3BA;      // word
inline constexpr uint16_t kLineCounterAt = 0x3BC;  // word
inline constexpr uint16_t kRedrawPendingAt = 0x3BE;
inline constexpr uint16_t kForceRedrawAt = 0x3BF;
// ScreenState.
inline constexpr uint16_t kVideoSegmentAt = 0x3C0;  // word
inline constexpr uint16_t kPageAttrAt = 0x3C2;
inline constexpr uint16_t kMousePresentAt = 0x3C3;
inline constexpr uint16_t kSavedCursorShapeAt = 0x3C4;  // start and end scan lines
// RunMode.
inline constexpr uint16_t kDirectVideoAt = 0x3C6;
inline constexpr uint16_t kNoRetraceWaitAt = 0x3C7;
inline constexpr uint16_t kPauseModeAt = 0x3C8;
// SearchState.
inline constexpr uint16_t kPatternFieldAt = 0x3C9;  // an InputField of 12 slots, 16 bytes
inline constexpr uint16_t kSearchLineAt = 0x3D9;    // word
inline constexpr uint16_t kSearchEndAt = 0x3DB;     // word
inline constexpr uint16_t kSearchStartAt = 0x3DD;   // word
inline constexpr uint16_t kWrapAllowedAt = 0x3DF;
inline constexpr uint16_t kMatchRowAt = 0x3E0;
inline constexpr uint16_t kMatchColumnAt = 0x3E1;
inline constexpr uint16_t kMatchScreenColumnAt = 0x3E2;
inline constexpr uint16_t kHighlightOnAt = 0x3E3;
inline constexpr uint16_t kChapterSearchAt = 0x3E4;
// The page number prompt.
inline constexpr uint16_t kPageFieldAt = 0x3E5;  // an InputField of 3 slots, 7 bytes
// The export command's file handle.
inline constexpr uint16_t kExportHandleAt = 0x3EC;  // word
inline constexpr uint16_t kSpareAt = 0x3EE;         // zero up to the fixed texts

// An InputField is stored as capacity, enteredLength, the slots, lowestChar
// and highestChar: the offsets within it.
inline constexpr uint16_t kFieldCapacityAt = 0;
inline constexpr uint16_t kFieldEnteredLengthAt = 1;
inline constexpr uint16_t kFieldCharsAt = 2;

// The start values that are not 0.
inline constexpr uint8_t kRedrawPendingStart = 1;  // the first pass of the main loop draws
inline constexpr uint8_t kPageAttrStart = 0x07;    // light grey on black
inline constexpr uint8_t kDirectVideoStart = 1;    // pages go straight into the text buffer
inline constexpr uint8_t kNoRetraceWaitStart = 1;  // no wait for the retrace
// The input fields: how many characters each takes, and the range of the
// bytes it accepts.
struct FieldStart {
    uint8_t capacity;
    uint8_t lowestChar;
    uint8_t highestChar;
};
inline constexpr FieldStart kPatternFieldStart{12, 0x20, 0x80};  // blank up to 80h
inline constexpr FieldStart kPageFieldStart{3, '0', '9'};        // the digits

// The 68 bytes of start values, from 3BAh on.
std::array<uint8_t, layout::kVariablesSize> startValues();

}  // namespace docimage::variables
