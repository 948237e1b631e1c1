#pragma once

#include <cstdint>

#include "pc/facts.h"
#include "viewer/state.h"

// Where the viewer puts things on the 80 x 25 screen.
namespace viewer {

// The page takes rows 0 to 23, the status line row 24; the page and find
// prompts are typed on the status row.
inline constexpr uint8_t kStatusRow = pc::kLastRow;
inline constexpr uint8_t kLastPageRow = ViewState::pageHeight - 1;
// Where drawStatusLine leaves the cursor, and so where the program ends.
inline constexpr uint8_t kStatusParkColumn = 34;

// The prompts on the status row. The find prompt starts where the cursor is
// parked, but the two are placed each for its own reason.
inline constexpr uint8_t kFindPromptColumn = 34;  // " Find:" in columns 34-39, blanks to 53
inline constexpr uint8_t kPatternColumn = 40;     // where the typed pattern goes
inline constexpr uint8_t kPagePromptColumn = 44;  // " Page:" in columns 44-49, blanks to 54
inline constexpr uint8_t kPageDigitColumn = 51;   // where the first digit goes

// The export and print questions, each alone on one row of the cleared page.
inline constexpr uint8_t kQuestionRow = 10;
inline constexpr uint8_t kExportQuestionColumn = 5;
inline constexpr uint8_t kPrinterQuestionColumn = 29;

}  // namespace viewer
