// The search: which line each find, repeat, F2 and F3 reaches, where the view
// lands, and the highlight on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docimage/composer.h"
#include "docimage/layout.h"
#include "support/keyscript.h"
#include "support/scenario.h"

namespace {

using namespace testing_support;
namespace scan = pc::scan;

// The status attribute, which has the intensity bit set already.
constexpr uint8_t kHighlight = docimage::kComposedStatusAttr;
// The expected highlight is the status attribute with the intensity bit added. The plain status
// attribute can stand for it here only while that bit is already part of it.
static_assert((kHighlight & pc::attribute::kBrightBit) != 0);
constexpr uint8_t kMonochromeHighlight = 0xF0;
// Row 24 is left out on purpose: the status text there carries the same attribute as the colour
// highlight and would be counted too.
constexpr int kPageRows = 24;

const Script kRepeat = chr('r');
const Script kF2 = ext(scan::kF2);
const Script kF3 = ext(scan::kF3);

// How many cells of the page area carry the attribute.
int cellsWith(const Scenario& scenario, uint8_t attribute, uint16_t segment = 0) {
    int count = 0;
    for (int r = 0; r < kPageRows; ++r) {
        for (char a : scenario.screen(segment).attributes(r)) {
            // The attributes arrive as char, which may be signed. Without the cast F0h could
            // become a negative number and never equal the unsigned attribute.
            count += static_cast<uint8_t>(a) == attribute ? 1 : 0;
        }
    }
    return count;
}

std::string heading(int number) {
    // The length 10 is needed because the text contains a zero byte. Built from the bare literal,
    // the string would stop after the TAB and the blank. A different count would cut the text or
    // take in bytes beyond it.
    return std::string("\t \0Psalms ", 10) + std::to_string(number);
}

// 380 lines with chapter headings at 4, 162, 263 and 319.
docimage::Document chapterDocument() {
    return documentWith(380,
                        {{4, heading(1)}, {162, heading(2)}, {263, heading(3)}, {319, heading(4)}});
}

struct ChapterCase {
    const char* name;
    Script keys;
    uint16_t line;
    uint16_t top;
    uint8_t row;
};

const std::vector<ChapterCase> kChapterWalk = {
    {"F2 from the top", kF2, 4, 0, 4},
    {"the second F2", times(2, kF2), 162, 144, 18},
    {"the third F2", times(3, kF2), 263, 240, 23},
    {"the fourth F2", times(4, kF2), 319, 312, 7},
    {"the fifth F2 wraps round to the first heading", times(5, kF2), 4, 0, 4},
    {"a repeat after F2 looks for the next heading", kF2 + kRepeat, 162, 144, 18},
};

TEST(ChapterSearch, WalksTheHeadings) {
    for (const ChapterCase& c : kChapterWalk) {
        SCOPED_TRACE(c.name);
        const auto scenario = runScript(chapterDocument(), c.keys);
        const viewer::SearchState& search = scenario->viewer.search;
        EXPECT_EQ(search.searchLine, c.line);
        EXPECT_EQ(scenario->viewer.view.pageTop, c.top);
        EXPECT_EQ(search.matchRow, c.row);
        // A byte offset into the line: the TAB is 0, the blank 1 and the zero byte 2. The screen
        // column differs because the TAB takes eight cells.
        EXPECT_EQ(search.matchColumn, 2);
        // One TAB before the mark: the mark's cell is column 9.
        EXPECT_EQ(search.matchScreenColumn, 9);
        // The flag has to be down again when the search is over, or it would still be set for
        // whatever key comes next.
        EXPECT_EQ(search.chapterSearch, 0);
        EXPECT_EQ(scenario->screen().attributes(c.row)[9], static_cast<char>(kHighlight));
        // The match is a single byte, so one cell is painted. An exact count also shows that the
        // highlight of the previous heading went away when the next page was drawn.
        EXPECT_EQ(cellsWith(*scenario, kHighlight), 1);
        EXPECT_EQ(scenario->screen().text(c.row).substr(10, 6), "Psalms");
        // Coming round to the first heading counts as a match, so the fifth F2 is as silent as the
        // others.
        EXPECT_EQ(scenario->edge.bells, 0);
    }
}

const std::string kNeedle = "needle";
const Script kFind = findText(kNeedle);

// Where a search leaves the view; on a match also the match itself.
struct Outcome {
    // When false, only top is meaningful.
    bool found;
    uint16_t top;
    uint16_t line;
    uint8_t row;
    uint8_t column;
};

// The arguments come in a different order from the members: line and column of the match first,
// then where it appears on the screen. Most are plain numbers of similar size, so a mix-up would
// compile.
Outcome foundAt(uint16_t line, uint8_t column, uint16_t top, uint8_t row) {
    return {true, top, line, row, column};
}
// The zeros are fillers. The test leaves the loop body before it would compare them.
Outcome missed(uint16_t top) {
    return {false, top, 0, 0, 0};
}

const docimage::Document kAt30 = documentWith(100, {{30, "a needle"}});
const docimage::Document kAt50And150 = documentWith(200, {{50, kNeedle}, {150, kNeedle}});
// From a view at 100 the searches reach 120, then 50 after the wrap, then 60. A further repeat has
// to miss instead of coming round to 120 a second time.
const docimage::Document kAt50And60And120 =
    documentWith(200, {{50, kNeedle}, {60, kNeedle}, {120, kNeedle}});
const docimage::Document kAt48 = documentWith(100, {{48, kNeedle}});
const docimage::Document kAt0 = documentWith(100, {{0, kNeedle}});
const docimage::Document kAt60 = documentWith(100, {{60, kNeedle}});
const docimage::Document kCapitals = documentWith(30, {{5, "say NEEDLE"}});
const docimage::Document kLowerCase = documentWith(30, {{5, "say needle"}});
const docimage::Document kBraces = documentWith(30, {{5, "{x}"}});
const docimage::Document kClosingBrace = documentWith(30, {{5, "a}"}});
const docimage::Document kBackquote = documentWith(30, {{5, "`"}});
const docimage::Document kSplit = documentWith(30, {{5, "hay ne"}, {6, "edle hay"}});
// The second record's length byte, 20h for its 32 bytes, reads as a blank.
const docimage::Document kSplitAtLengthByte =
    documentWith(30, {{5, "hay ne"}, {6, "x" + std::string(31, 'y')}});
const docimage::Document kTwoInALine = documentWith(30, {{5, "a needle needle"}, {9, kNeedle}});
const docimage::Document kOnLine7Of49 = documentWith(49, {{7, kNeedle}});
const docimage::Document kAt5 = documentWith(30, {{5, kNeedle}});
const docimage::Document kFFs = documentWith(100, {{10, "a\xFF"}, {30, "\xFF"}});
const docimage::Document kPlain100 = documentWith(100, {});
const docimage::Document kPlain49 = documentWith(49, {});

struct SearchCase {
    const char* name;
    // Only a reference, so the document must outlive the table. The documents above are
    // namespace-scope objects defined earlier in this file, which means they are built before the
    // table and destroyed after it. A temporary written into a row would dangle.
    const docimage::Document& document;
    Script keys;
    Outcome outcome;
};

const std::vector<SearchCase> kSearches = {
    {"view at 10, the only occurrence at 30", kAt30, toTop(10) + kFind, foundAt(30, 2, 24, 6)},
    {"view at 100: find gives the occurrence below", kAt50And150, toTop(100) + kFind,
     foundAt(150, 0, 144, 6)},
    {"view at 100: repeat wraps round to the one above", kAt50And150, toTop(100) + kFind + kRepeat,
     foundAt(50, 0, 48, 2)},
    {"view at 100: the next repeat stops before the start and misses", kAt50And150,
     toTop(100) + kFind + kRepeat + kRepeat, missed(48)},
    {"view at 100: after PgDn the repeat does not wrap", kAt50And150,
     toTop(100) + kFind + ext(scan::kPgDn) + kRepeat, missed(168)},
    {"there is no second wrap-around", kAt50And60And120,
     toTop(100) + kFind + kRepeat + kRepeat + kRepeat, missed(48)},
    {"the only occurrence on the top line is not found", kAt48, toTop(48) + kFind, missed(48)},
    {"line 0 is never searched", kAt0, toTop(48) + kFind, missed(48)},
    {"a lower-case pattern finds capitals", kCapitals, kFind, foundAt(5, 4, 0, 5)},
    {"capitals find lower case", kLowerCase, findText("NeEdLe"), foundAt(5, 4, 0, 5)},
    {"'[' does not match '{'", kBraces, findText("[x]"), missed(0)},
    {"']' does not match '}'", kClosingBrace, findText("a]"), missed(0)},
    {"'@' does not match '`'", kBackquote, findText("@"), missed(0)},
    {"no match runs over into the next line", kSplit, kFind, missed(0)},
    {"no match takes in the next record's length byte", kSplitAtLengthByte, findText("ne x"),
     missed(0)},
    {"the leftmost of two in a line", kTwoInALine, kFind, foundAt(5, 2, 0, 5)},
    {"a repeat goes on with the next line", kTwoInALine, kFind + kRepeat, foundAt(9, 0, 0, 9)},
    {"the top on the last line: straight to the wrap-around leg", kOnLine7Of49, toTop(48) + kFind,
     foundAt(7, 0, 0, 7)},
    {"a repeat before any find", kAt5, kRepeat, missed(0)},
    {"a repeat after an empty find entry", kAt5,
     kFind + ext(scan::kF7) + chr(pc::kCarriageReturn) + kRepeat, missed(0)},
    {"F3 finds FFh, and a repeat the next one", kFFs, kF3 + kRepeat, foundAt(30, 0, 24, 6)},
    {"F3 without FFh leaves the view", kPlain100, toTop(48) + kF3, missed(48)},
    {"F3 without FFh after a match: the view of before the key", kAt60, kFind + kF3, missed(48)},
    {"F3 without FFh from the last line", kPlain49, toTop(48) + kF3, missed(48)},
    {"F2 without a heading after a match: the view of before the key", kAt60, kFind + kF2,
     missed(48)},
};

TEST(Search, FindsTheFirstMatchInScanOrder) {
    for (const SearchCase& c : kSearches) {
        SCOPED_TRACE(c.name);
        const Outcome& expected = c.outcome;
        const auto scenario = runScript(c.document, c.keys);
        const viewer::SearchState& search = scenario->viewer.search;
        EXPECT_EQ(scenario->viewer.view.pageTop, expected.top);
        EXPECT_EQ(search.highlightOn, expected.found ? 1 : 0);
        // The count covers the whole script, so in the longer ones the earlier finds must succeed
        // silently and only the final miss may ring.
        EXPECT_EQ(scenario->edge.bells, expected.found ? 0 : 1);
        EXPECT_EQ(search.chapterSearch, 0);
        if (!expected.found) {
            // Several misses follow a match whose cells were painted. Drawing the page again is
            // what removes them, so a miss has to redraw even though the view does not move.
            EXPECT_EQ(cellsWith(*scenario, kHighlight), 0) << "the page was not drawn again";
            continue;
        }
        EXPECT_EQ(search.searchLine, expected.line);
        EXPECT_EQ(search.matchRow, expected.row);
        EXPECT_EQ(search.matchColumn, expected.column);
        // Equal to the byte offset here because no line in this table has a TAB or a mark byte
        // before its match. The conversion has its own tests below.
        EXPECT_EQ(search.matchScreenColumn, expected.column);
        // The cursor, hidden, stands on the match.
        const pc::CursorInfo cursor = scenario->machine.biosReadCursor(0);
        EXPECT_EQ(cursor.row, expected.row);
        EXPECT_EQ(cursor.column, expected.column);
        // The highlight is as wide as the pattern: six cells for "needle", one for the single FFh
        // that F3 looks for.
        const auto length = static_cast<std::size_t>(search.patternField.enteredLength);
        EXPECT_EQ(scenario->screen().attributes(expected.row).substr(expected.column, length),
                  std::string(length, static_cast<char>(kHighlight)));
        // Together with the check above, this excludes painted cells anywhere else in the page
        // area.
        EXPECT_EQ(cellsWith(*scenario, kHighlight), static_cast<int>(length));
    }
}

// The key after a match that asks for no redraw forgets the match but
// leaves the painted cells; the next drawing takes them away.
TEST(Highlight, StaysUntilThePageIsDrawnAgain) {
    const auto document = documentWith(30, {{5, "a needle"}});
    const auto withdrawn = runScript(document, kFind + ext(scan::kF4));
    EXPECT_EQ(withdrawn->viewer.search.highlightOn, 0);
    EXPECT_EQ(cellsWith(*withdrawn, kHighlight), 6);

    // This run ends on the page at 0 again, so row 5 shows the same line as before. The highlight
    // has gone because of the drawing, not because other text scrolled in.
    const auto redrawn = runScript(document, kFind + ext(scan::kF4) + ext(scan::kPgDn));
    EXPECT_EQ(redrawn->viewer.view.pageTop, 0);
    EXPECT_EQ(cellsWith(*redrawn, kHighlight), 0);
}

// The highlight column counts a mark byte as taking no cell, as the direct
// drawing does; the DOS output shows the mark byte as a character, so there
// the highlight stands one cell to the left.
struct OutputCase {
    const char* name;
    std::vector<std::string> arguments;
    bool monochrome;
    // False stands for redirected standard output: the page text then goes to the captured bytes
    // and not to the screen.
    bool consoleStdout;
    uint8_t highlight;
    std::string cells3to8;  // what the highlighted cells show
};

// The line is E0h followed by "ab needle", so the match is at byte 4 and screen column 3. Direct
// drawing skips the mark byte and puts "needle" in cells 3 to 8. DOS output shows it as a
// character, which moves the text one cell right, and the same cells read " needl". Redirected
// output leaves blanks there, yet the attributes are still painted.
const std::vector<OutputCase> kOutputs = {
    {"direct mode", {}, false, true, kHighlight, "needle"},
    {"DOS output mode", {"/s"}, false, true, kHighlight, " needl"},
    {"DOS output mode with standard output redirected",
     {"/s"},
     false,
     false,
     kHighlight,
     std::string(6, ' ')},
    {"monochrome buffer", {}, true, true, kMonochromeHighlight, "needle"},
    {"retrace wait", {"/c"}, false, true, kHighlight, "needle"},
};

TEST(Highlight, InTheTextBufferInEveryOutputMode) {
    // The literal is split because a hex escape takes in as many hex digits as follow it. Written
    // in one piece, the 'a' and 'b' of "ab" would become part of the escape.
    const auto document = documentWith(30, {{5,
                                             "\xE0"
                                             "ab needle"}});
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        pc::DisplayConfig config;
        config.monochrome = c.monochrome;
        Scenario scenario(document, config, c.arguments);
        // Has to be set before run(), as the first page is already drawn before any key is read.
        scenario.edge.consoleStdout = c.consoleStdout;
        scenario.edge.feed(kFind);
        scenario.run();
        // The buffer has to match the configured display, or the checks would read memory that the
        // viewer did not draw to.
        const uint16_t segment = c.monochrome ? pc::kMonoSegment : pc::kColourSegment;
        EXPECT_EQ(scenario.viewer.search.matchColumn, 4);
        EXPECT_EQ(scenario.viewer.search.matchScreenColumn, 3);
        EXPECT_EQ(scenario.screen(segment).attributes(5).substr(3, 6),
                  std::string(6, static_cast<char>(c.highlight)));
        EXPECT_EQ(cellsWith(scenario, c.highlight, segment), 6);
        EXPECT_EQ(scenario.screen(segment).text(5).substr(3, 6), c.cells3to8);
    }
}

TEST(Search, TheBellGoesToARedirectedOutput) {
    Scenario scenario(documentWith(30, {}));
    scenario.edge.consoleStdout = false;
    scenario.edge.feed(kRepeat);
    scenario.run();
    // The bell is the only byte written: in direct mode the page goes to the text buffer and adds
    // nothing to standard output. The repeat misses because no pattern has been entered yet.
    EXPECT_EQ(scenario.edge.stdoutBytes, "\x07");
    EXPECT_EQ(scenario.edge.bells, 0);
}

// paintHighlight on a set state.
TEST(PaintHighlight, AttributesOnlyAndNoRetraceWait) {
    Scenario scenario(numberedDocument(30));
    viewer::Viewer& v = scenario.viewer;
    // No start-up runs in this test, so the buffer segment that it would have chosen is set by
    // hand.
    v.screen.videoSegment = pc::kColourSegment;
    // Waiting for the retrace is allowed here. The unchanged count of port reads at the end
    // therefore shows that painting does not wait even when it could.
    v.mode.noRetraceWait = 0;
    v.search.searchLine = 23;
    v.search.matchRow = 23;
    v.search.matchColumn = 3;
    v.search.patternField.enteredLength = 4;
    v.search.highlightOn = 1;
    const std::string charactersBefore = scenario.screen().text(23);
    const std::string attributesBefore = scenario.screen().attributes(23);
    const unsigned portReads = scenario.machine.statusPortReads();
    ASSERT_FALSE(
        scenario.call([](viewer::Viewer& viewer) { viewer.paintHighlight(); }).has_value());

    std::string expected = attributesBefore;
    expected.replace(3, 4, std::string(4, static_cast<char>(kHighlight)));
    EXPECT_EQ(scenario.screen().attributes(23), expected);
    EXPECT_EQ(scenario.screen().text(23), charactersBefore);
    EXPECT_EQ(scenario.machine.statusPortReads(), portReads);
}

// The column is worked out before the flag is looked at: the TAB counts 8 and the blank 1, which
// gives 9, while the attributes stay as they were.
TEST(PaintHighlight, WorksTheColumnOutButWritesNothingWhenOff) {
    Scenario scenario(documentWith(30, {{2, heading(1)}}));
    viewer::Viewer& v = scenario.viewer;
    v.screen.videoSegment = pc::kColourSegment;
    v.search.searchLine = 2;
    v.search.matchRow = 2;
    v.search.matchColumn = 2;
    v.search.patternField.enteredLength = 1;
    v.search.highlightOn = 0;
    const std::string attributesBefore = scenario.screen().attributes(2);
    ASSERT_FALSE(
        scenario.call([](viewer::Viewer& viewer) { viewer.paintHighlight(); }).has_value());
    EXPECT_EQ(v.search.matchScreenColumn, 9);
    EXPECT_EQ(scenario.screen().attributes(2), attributesBefore);
}

TEST(MatchScreenColumn, TabsWidenAndMarkBytesTakeNoCell) {
    // A TAB adds eight cells wherever it stands and does not run to the next tab stop. In
    // "a\tb\xE1needle" the count is 1 for 'a', 8 for the TAB, 1 for 'b' and 0 for the mark byte,
    // so 10; with tab stops it would be 9.
    const struct {
        std::string line;
        uint8_t matchColumn;
        uint8_t screenColumn;
    } cases[] = {
        {"abc", 2, 2},     {std::string("\t \0Psalms 1", 11), 2, 9},
        {"\t\tx", 2, 16},  {"\xE0\xE1x", 2, 0},
        {"\t\xE2x", 2, 8}, {"a\tb\xE1needle", 4, 10},
        {"x\t\xE0", 1, 1},  // only the bytes before the match count
        {"needle", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Scenario scenario(documentWith(30, {{7, c.line}}));
        scenario.viewer.search.searchLine = 7;
        scenario.viewer.search.matchColumn = c.matchColumn;
        scenario.viewer.computeMatchScreenColumn();
        EXPECT_EQ(scenario.viewer.search.matchScreenColumn, c.screenColumn);
    }
}

// A mark byte that is also a TAB counts as the TAB it is tested for first.
TEST(MatchScreenColumn, ATabIsNeverAlsoAMarkByte) {
    Scenario scenario(documentWith(30, {{7, "\tx"}}));
    // Puts a TAB into the table of mark bytes in the loaded image, so the byte now fits both
    // tests. Counted as a mark it would give column 0, counted as a TAB it gives 8.
    scenario.segment.setByte(docimage::layout::kMarkPairsAt + 1, '\t');
    scenario.viewer.search.searchLine = 7;
    scenario.viewer.search.matchColumn = 1;
    scenario.viewer.computeMatchScreenColumn();
    EXPECT_EQ(scenario.viewer.search.matchScreenColumn, 8);
}

TEST(HighlightAttr, StatusColoursBrightOnColourAndF0OnMonochrome) {
    // On colour the intensity bit is added to the status attribute: 47h becomes 4Fh, and 4Eh stays
    // as it is because it has the bit already. On monochrome the status attribute has no
    // influence.
    const struct {
        uint16_t videoSegment;
        uint8_t statusAttr;
        uint8_t highlight;
    } cases[] = {
        {pc::kColourSegment, 0x4E, 0x4E},
        {pc::kColourSegment, 0x47, 0x4F},
        {pc::kMonoSegment, 0x4E, 0xF0},
        {pc::kMonoSegment, 0x07, 0xF0},
    };
    for (const auto& c : cases) {
        // The braces turn the attribute into an int. As a uint8_t it would be printed as a
        // character and not as a hex number.
        SCOPED_TRACE(testing::Message() << std::hex << c.videoSegment << " " << int{c.statusAttr});
        Scenario scenario(numberedDocument(30));
        // The attribute is changed in the image after the scenario was built, so the result has to
        // come from that byte and not from a constant.
        scenario.segment.setByte(docimage::layout::kStatusAttrAt, c.statusAttr);
        scenario.viewer.screen.videoSegment = c.videoSegment;
        EXPECT_EQ(scenario.viewer.highlightAttr(), c.highlight);
    }
}

}  // namespace
