#include "docimage/variables.h"

#include <algorithm>
#include <cstddef>

namespace docimage::variables {

namespace {

// One stored value: a byte, a little-endian word, or a run of bytes that all
// start as `start`.
struct Field {
    uint16_t offset;
    uint16_t width;
    uint16_t start;
};

constexpr uint16_t kPatternCapacity = 12;
constexpr uint16_t kPageCapacity = 3;

// Every variable in address order; together they cover the 68 bytes.
constexpr Field kFields[] = {
    {kPageTop, 2, 0},
    {kLineCounter, 2, 0},
    {kRedrawPending, 1, 1},
    {kForceRedraw, 1, 0},
    {kVideoSegment, 2, 0},
    {kPageAttr, 1, 0x07},
    {kMousePresent, 1, 0},
    {kSavedCursorShape, 2, 0},
    {kDirectVideo, 1, 1},
    {kNoRetraceWait, 1, 1},
    {kPauseMode, 1, 0},
    {kPatternField + kFieldCapacity, 1, kPatternCapacity},
    {kPatternField + kFieldEnteredLength, 1, 0},
    {kPatternField + kFieldChars, kPatternCapacity, 0},
    {kPatternField + kFieldChars + kPatternCapacity, 1, 0x20},      // lowestChar
    {kPatternField + kFieldChars + kPatternCapacity + 1, 1, 0x80},  // highestChar
    {kSearchLine, 2, 0},
    {kSearchEnd, 2, 0},
    {kSearchStart, 2, 0},
    {kWrapAllowed, 1, 0},
    {kMatchRow, 1, 0},
    {kMatchColumn, 1, 0},
    {kMatchScreenColumn, 1, 0},
    {kHighlightOn, 1, 0},
    {kChapterSearch, 1, 0},
    {kPageField + kFieldCapacity, 1, kPageCapacity},
    {kPageField + kFieldEnteredLength, 1, 0},
    {kPageField + kFieldChars, kPageCapacity, 0},
    {kPageField + kFieldChars + kPageCapacity, 1, '0'},      // lowestChar
    {kPageField + kFieldChars + kPageCapacity + 1, 1, '9'},  // highestChar
    {kExportHandle, 2, 0},
    {kSpare, layout::kVariables + layout::kVariablesSize - kSpare, 0},
};

// The fields follow one another without a gap and end where the fixed texts begin.
constexpr bool fieldsTile() {
    uint16_t at = layout::kVariables;
    for (const Field& field : kFields) {
        if (field.offset != at) {
            return false;
        }
        at = static_cast<uint16_t>(at + field.width);
    }
    return at == layout::kVariables + layout::kVariablesSize;
}
static_assert(fieldsTile());

}  // namespace

std::array<uint8_t, layout::kVariablesSize> startValues() {
    std::array<uint8_t, layout::kVariablesSize> bytes{};
    for (const Field& field : kFields) {
        const std::size_t at = field.offset - layout::kVariables;
        if (field.width == 2) {
            bytes[at] = static_cast<uint8_t>(field.start);
            bytes[at + 1] = static_cast<uint8_t>(field.start >> 8);
        } else {
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), field.width,
                        static_cast<uint8_t>(field.start));
        }
    }
    return bytes;
}

}  // namespace docimage::variables
