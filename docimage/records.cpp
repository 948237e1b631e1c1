/*
 * Walks and unpacks line records held in the segment, each a length byte followed by that many
 * text bytes. An offset from findRecord goes to recordLength, whose result serves nextRecord or
 * expandTabs.
 */
#include "docimage/records.h"

#include "docimage/characters.h"
#include "docimage/layout.h"

namespace docimage {

uint16_t findRecord(const Segment& segment, uint16_t n) {
    uint16_t position = layout::kFirstRecordAt;
    for (uint16_t k = static_cast<uint16_t>(n - 1); k > 0; --k) {
        // A length of 5 steps 6 bytes, but 255 steps 0 and the walk stays on that record;
        // nextRecord would move 256.
        const auto step = static_cast<uint8_t>(segment.byte(position) + 1);
        position = static_cast<uint16_t>(position + step);
    }
    return position;
}

RecordText recordLength(const Segment& segment, uint16_t record) {
    return {segment.byte(record), static_cast<uint16_t>(record + 1)};
}

uint16_t nextRecord(const RecordText& record) {
    return static_cast<uint16_t>(record.text + record.length);
}

ExpandedLine expandTabs(Segment& segment, uint16_t text, uint16_t length) {
    uint16_t out = layout::kLineBufferAt;
    uint16_t expanded = 0;
    for (uint16_t i = 0; i < length; ++i) {
        const uint8_t b = segment.byte(static_cast<uint16_t>(text + i));
        // A TAB gives 8 blanks at whatever column it stands, not a move to the next tab stop.
        if (b == kTab) {
            for (uint16_t j = 0; j < kTabWidth; ++j) {
                segment.setByte(out++, kBlank);
            }
            expanded = static_cast<uint16_t>(expanded + kTabWidth);
        } else {
            segment.setByte(out++, b);
            ++expanded;
        }
    }
    // Uses the stored length, not the expanded one.
    return {layout::kLineBufferAt, expanded, nextRecord({length, text})};
}

}  // namespace docimage
