/*
 * Checks how text records are found, stepped over and tab-expanded inside a segment. A record is
 * one length byte followed by that many text bytes, and records lie back to back from
 * layout::kFirstRecordAt. The first tests write records straight into a new Segment, while the
 * LoadedDocument tests compose a five-line document, load it and walk the result. recordLength
 * turns a record's offset into its text offset and length, which nextRecord and expandTabs build
 * on.
 */
#include <gtest/gtest.h>

#include "docimage/composer.h"
#include "docimage/documentheader.h"
#include "docimage/layout.h"
#include "docimage/loader.h"
#include "docimage/records.h"

namespace {

using docimage::Segment;
namespace layout = docimage::layout;

// Stores records one after another from the first record's offset.
void storeRecords(Segment& segment, std::initializer_list<std::string_view> lines) {
    uint16_t at = layout::kFirstRecordAt;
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
    EXPECT_EQ(docimage::findRecord(segment, 1), layout::kFirstRecordAt);
    // Record numbers start at 1. "a" takes 2 bytes and "bc" takes 3, length bytes included, so
    // record 3 starts 5 bytes in. Asking for record 4 gives the offset just past the last record.
    EXPECT_EQ(docimage::findRecord(segment, 3), layout::kFirstRecordAt + 2 + 3);
    EXPECT_EQ(docimage::findRecord(segment, 4), layout::kFirstRecordAt + 2 + 3 + 2);
}

TEST(NextRecord, StepsToWhereFindRecordFindsTheNextLine) {
    Segment segment;
    storeRecords(segment, {"a", "bc", ""});
    // Record 3 is empty, so the step over it covers the length byte alone.
    for (uint16_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto text = docimage::recordLength(segment, docimage::findRecord(segment, n));
        EXPECT_EQ(docimage::nextRecord(text), docimage::findRecord(segment, n + 1));
    }
}

TEST(ExpandTabs, TabIsAlwaysEightBlanks) {
    Segment segment;
    storeRecords(segment, {"ab\tc"});
    const auto record = docimage::recordLength(segment, layout::kFirstRecordAt);
    const auto expanded = docimage::expandTabs(segment, record.text, record.length);
    EXPECT_EQ(expanded.buffer, layout::kLineBufferAt);
    // The TAB becomes 8 blanks whatever its column: 2 + 8 + 1 = 11, where stops at every eighth
    // column would give 9. The next record lies 5 bytes on, past the length byte and the 4 stored
    // bytes.
    EXPECT_EQ(expanded.length, 11);
    EXPECT_EQ(expanded.next, layout::kFirstRecordAt + 5);
    const std::vector<uint8_t> line = segment.read(layout::kLineBufferAt, expanded.length);
    EXPECT_EQ(std::string(line.begin(), line.end()), "ab        c");
}

// A document as the readings have it, composed and loaded.
class LoadedDocument : public ::testing::Test {
  protected:
    // A fatal failure here keeps googletest from running the test body, so the tests can rely on a
    // loaded segment.
    void SetUp() override {
        const docimage::ComposeResult composed = docimage::composeImage(document);
        ASSERT_TRUE(composed.ok()) << composed.refusal;
        fileSize = composed.file.size();
        const docimage::LoadResult loaded =
            docimage::loadProgram(composed.file, docimage::commandTail({}), segment);
        ASSERT_TRUE(loaded.loaded) << loaded.refusal;
    }

    // The count of 13 is needed because the text holds a NUL; without it the string would end
    // after the TAB and the blank.
    const std::string heading{"\t \0Psalms  23", 13};
    // Must stay below heading, since members are initialised in the order they are declared.
    const docimage::Document document{
        "DAY17.TXT", {"\t\t\t\t    June 17", " ", heading, "\t   1. The LORD is my shepherd", " "}};
    Segment segment;
    std::size_t fileSize = 0;
};

TEST_F(LoadedDocument, FindRecordFromTheFirstLineToTheEndOfTheImage) {
    const uint16_t lineCount = docimage::DocumentHeader(segment).lineCount();
    ASSERT_EQ(lineCount, 5);
    // 64 bytes of the file are not part of the loaded image, so they come off before the end is
    // worked out.
    const uint16_t imageEnd = static_cast<uint16_t>(layout::kImageAt + fileSize - 64);
    const struct {
        uint16_t n;
        uint16_t offset;
    } cases[] = {
        {1, layout::kFirstRecordAt},
        {lineCount, static_cast<uint16_t>(imageEnd - 2)},  // the last record, one blank
        {static_cast<uint16_t>(lineCount + 1), imageEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(docimage::findRecord(segment, c.n), c.offset) << "n = " << c.n;
    }
}

TEST_F(LoadedDocument, ExpandTabsOfEachKindOfLine) {
    const std::string eight(8, ' ');
    const struct {
        uint16_t line;
        std::string expanded;
    } cases[] = {
        {0, eight + eight + eight + eight + "    June 17"},  // the date line: 15 bytes, 43 columns
        {1, " "},
        {2, eight + std::string(" \0Psalms  23", 12)},
        {3, eight + "   1. The LORD is my shepherd"},
    };
    // c.line counts from 0 and findRecord from 1, hence + 1 for this line and + 2 for the one
    // after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto record =
            docimage::recordLength(segment, docimage::findRecord(segment, c.line + 1));
        EXPECT_EQ(record.length, document.lines[c.line].size());
        const auto expanded = docimage::expandTabs(segment, record.text, record.length);
        EXPECT_EQ(expanded.buffer, layout::kLineBufferAt);
        ASSERT_EQ(expanded.length, c.expanded.size());
        const std::vector<uint8_t> bytes = segment.read(layout::kLineBufferAt, expanded.length);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expanded);
        EXPECT_EQ(expanded.next, docimage::findRecord(segment, c.line + 2));
    }
}

// Reading each next record's length byte from the third result walks the
// document in line order and ends at the end of the image.
TEST_F(LoadedDocument, ExpandTabsStepsFromRecordToRecord) {
    uint16_t record = docimage::findRecord(segment, 1);
    for (const std::string& line : document.lines) {
        const auto text = docimage::recordLength(segment, record);
        ASSERT_EQ(text.length, line.size());
        record = docimage::expandTabs(segment, text.text, text.length).next;
    }
    EXPECT_EQ(record, layout::kImageAt + fileSize - 64);
}

}  // namespace
