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

}  // namespace viewer
