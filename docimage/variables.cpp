/*
 * Builds the initial bytes of the viewer's variables from one table of offsets, widths and values.
 * The table's layout is proved at compile time, and startValues relies on that proof when it
 * writes each entry without a bounds test.
 */
#include "docimage/variables.h"

#include <algorithm>
#include <cstddef>

namespace docimage::variables {

namespace {

// One stored value: a byte, a little-endian word, or a run of bytes that all
// start as `start`.
struct Field {
    // Counted from the start of the segment, not of the variable block.
    uint16_t offset;
    // In bytes; 2 makes startValues store a word, any other width a run of equal bytes.
    uint16_t width;
    uint16_t start;
};

// The capacity also places what follows the slots: the pattern field's slots run from 3CBh to
// 3D6h, its character limits are at 3D7h and 3D8h, and the next variable is at 3D9h.
constexpr uint16_t kPatternCapacity = kPatternFieldStart.capacity;
constexpr uint16_t kPageCapacity = kPageFieldStart.capacity;

// Every variable in address order; together they cover the 68 bytes.
constexpr Field kFields[] = {
    {kPageTopAt, 2, 0},
    {kLineCounterAt, 2, 0},
    {kRedrawPendingAt, 1, kRedrawPendingStart},
    {kForceRedrawAt, 1, 0},
    {kVideoSegmentAt, 2, 0},
    {kPageAttrAt, 1, kPageAttrStart},
    {kMousePresentAt, 1, 0},
    {kSavedCursorShapeAt, 2, 0},
    {kDirectVideoAt, 1, kDirectVideoStart},
    {kNoRetraceWaitAt, 1, kNoRetraceWaitStart},
    {kPauseModeAt, 1, 0},
    {kPatternFieldAt + kFieldCapacityAt, 1, kPatternCapacity},
    {kPatternFieldAt + kFieldEnteredLengthAt, 1, 0},
    {kPatternFieldAt + kFieldCharsAt, kPatternCapacity, 0},
    {kPatternFieldAt + kFieldCharsAt + kPatternCapacity, 1, kPatternFieldStart.lowestChar},
    {kPatternFieldAt + kFieldCharsAt + kPatternCapacity + 1, 1, kPatternFieldStart.highestChar},
    {kSearchLineAt, 2, 0},
    {kSearchEndAt, 2, 0},
    {kSearchStartAt, 2, 0},
    {kWrapAllowedAt, 1, 0},
    {kMatchRowAt, 1, 0},
    {kMatchColumnAt, 1, 0},
    {kMatchScreenColumnAt, 1, 0},
    {kHighlightOnAt, 1, 0},
    {kChapterSearchAt, 1, 0},
    {kPageFieldAt + kFieldCapacityAt, 1, kPageCapacity},
    {kPageFieldAt + kFieldEnteredLengthAt, 1, 0},
    {kPageFieldAt + kFieldCharsAt, kPageCapacity, 0},
    {kPageFieldAt + kFieldCharsAt + kPageCapacity, 1, kPageFieldStart.lowestChar},
    {kPageFieldAt + kFieldCharsAt + kPageCapacity + 1, 1, kPageFieldStart.highestChar},
    {kExportHandleAt, 2, 0},
    {kSpareAt, layout::kVariablesAt + layout::kVariablesSize - kSpareAt, 0},
};

// The fields follow one another without a gap and end where the fixed texts begin.
constexpr bool fieldsTile() {
    // Holds the offset the next entry must have, so a gap, an overlap or an entry out of order
    // fails at once.
    uint16_t at = layout::kVariablesAt;
    for (const Field& field : kFields) {
        if (field.offset != at) {
            return false;
        }
        at = static_cast<uint16_t>(at + field.width);
    }
    return at == layout::kVariablesAt + layout::kVariablesSize;
}
// A changed offset or capacity that breaks the layout stops the build here.
static_assert(fieldsTile());

}  // namespace

std::array<uint8_t, layout::kVariablesSize> startValues() {
    std::array<uint8_t, layout::kVariablesSize> bytes{};
    for (const Field& field : kFields) {
        // The page attribute at 3C2h lands at index 8, as the block starts at 3BAh.
        const std::size_t at = field.offset - layout::kVariablesAt;
        if (field.width == 2) {
            bytes[at] = static_cast<uint8_t>(field.start);
            bytes[at + 1] = static_cast<uint8_t>(field.start >> 8);
        } else {
            // Serves single bytes as well as runs such as the 12 pattern slots.
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), field.width,
                        static_cast<uint8_t>(field.start));
        }
    }
    return bytes;
}

}  // namespace docimage::variables
