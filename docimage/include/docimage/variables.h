#pragma once

#include <array>
#include <cstdint>

#include "docimage/layout.h"

// The viewer's variables in its region, 3BAh to 3FDh, as every image stores
// them before the program starts. Words are little-endian.
namespace docimage::variables {

// ViewState.
inline constexpr uint16_t kPageTop = 0x3BA;      // word
inline constexpr uint16_t kLineCounter = 0x3BC;  // word
inline constexpr uint16_t kRedrawPending = 0x3BE;
inline constexpr uint16_t kForceRedraw = 0x3BF;
// ScreenState.
inline constexpr uint16_t kVideoSegment = 0x3C0;  // word
inline constexpr uint16_t kPageAttr = 0x3C2;
inline constexpr uint16_t kMousePresent = 0x3C3;
inline constexpr uint16_t kSavedCursorShape = 0x3C4;  // start and end scan lines
// RunMode.
inline constexpr uint16_t kDirectVideo = 0x3C6;
inline constexpr uint16_t kNoRetraceWait = 0x3C7;
inline constexpr uint16_t kPauseMode = 0x3C8;
// SearchState.
inline constexpr uint16_t kPatternField = 0x3C9;  // an InputField of 12 slots, 16 bytes
inline constexpr uint16_t kSearchLine = 0x3D9;    // word
inline constexpr uint16_t kSearchEnd = 0x3DB;     // word
inline constexpr uint16_t kSearchStart = 0x3DD;   // word
inline constexpr uint16_t kWrapAllowed = 0x3DF;
inline constexpr uint16_t kMatchRow = 0x3E0;
inline constexpr uint16_t kMatchColumn = 0x3E1;
inline constexpr uint16_t kMatchScreenColumn = 0x3E2;
inline constexpr uint16_t kHighlightOn = 0x3E3;
inline constexpr uint16_t kChapterSearch = 0x3E4;
// The page number prompt.
inline constexpr uint16_t kPageField = 0x3E5;  // an InputField of 3 slots, 7 bytes
// The export command's file handle.
inline constexpr uint16_t kExportHandle = 0x3EC;  // word
inline constexpr uint16_t kSpare = 0x3EE;         // zero up to the fixed texts

// An InputField is stored as capacity, enteredLength, the slots, lowestChar
// and highestChar.
inline constexpr uint16_t kFieldCapacity = 0;
inline constexpr uint16_t kFieldEnteredLength = 1;
inline constexpr uint16_t kFieldChars = 2;

// The 68 bytes of start values, from 3BAh on.
std::array<uint8_t, layout::kVariablesSize> startValues();

}  // namespace docimage::variables
