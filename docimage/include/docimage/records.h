#pragma once

#include <cstdint>

#include "docimage/segment.h"

namespace docimage {

// Offset of the length byte of the record of line n - 1 (n counted from 1);
// n = lineCount + 1 gives the end of the image. Walks from the first record
// every time, stepping by the length byte plus one taken as 8 bits.
uint16_t findRecord(const Segment& segment, uint16_t n);

struct RecordText {
    uint16_t length;  // L, 0 to 255
    uint16_t text;    // offset of the first text byte
};
RecordText recordLength(const Segment& segment, uint16_t record);

// Offset of the next record's length byte: the byte after this record's text,
// in 16 bits.
uint16_t nextRecord(const RecordText& record);

struct ExpandedLine {
    uint16_t buffer;  // always lineBuffer, 80h
    uint16_t length;  // L + 7 per TAB
    uint16_t next;    // the next record's length byte, as nextRecord gives it
};
// Copies the record's L bytes to lineBuffer with each TAB as 8 blanks. No
// bound is tested beyond the 16-bit wrap of the segment.
ExpandedLine expandTabs(Segment& segment, uint16_t text, uint16_t length);

}  // namespace docimage
