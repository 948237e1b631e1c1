/*
 * Checks how records in a segment are found and how a record's tabs are expanded into the line
 * buffer. The tests lay records out by hand, one after another, each a length byte followed by its
 * text.
 */
#include <gtest/gtest.h>

#include "docimage/layout.h"
#include "docimage/records.h"

namespace {

using docimage::Segment;
namespace layout = docimage::layout;

// Stores records one after another from the first record's offset.
void storeRecords(Segment& segment, std::initializer_list<std::string_view> lines) {
    uint16_t at = layout::kFirstRecord;
    for (std::string_view line : lines) {
        segment.setByte(at++, static_cast<uint8_t>(line.size()));
        for (char c : line) {
            segment.setByte(at++, static_cast<uint8_t>(c));
        }
    }
}

TEST(FindRecord, WalksFromTheFirstRecord) {
    Segment segment;
    storeRecords(segment, {"a", "bc", " "});
    EXPECT_EQ(docimage::findRecord(segment, 1), layout::kFirstRecord);
    // The records before the third take 2 and 3 bytes, length bytes included.
    EXPECT_EQ(docimage::findRecord(segment, 3), layout::kFirstRecord + 2 + 3);
    // One past the last record gives the offset just behind it.
    EXPECT_EQ(docimage::findRecord(segment, 4), layout::kFirstRecord + 2 + 3 + 2);
}

TEST(ExpandTabs, TabIsAlwaysEightBlanks) {
    Segment segment;
    storeRecords(segment, {"ab\tc"});
    const auto record = docimage::recordLength(segment, layout::kFirstRecord);
    const auto expanded = docimage::expandTabs(segment, record.text, record.length);
    EXPECT_EQ(expanded.buffer, layout::kLineBuffer);
    // 2 + 8 + 1: stopping at the next multiple of eight would give 9.
    EXPECT_EQ(expanded.length, 11);
    EXPECT_EQ(expanded.next, layout::kFirstRecord + 5);
    const std::vector<uint8_t> line = segment.read(layout::kLineBuffer, expanded.length);
    EXPECT_EQ(std::string(line.begin(), line.end()), "ab        c");
}

}  // namespace
