// Page drawing and the status line: pages drawn into the text buffer and
// through DOS standard output, TABs, chapter headings, the mark bytes, the
// line ends of DOS output, the status row and the retrace waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "docimage/records.h"
#include "support/scenario.h"

namespace {

namespace layout = docimage::layout;
namespace texts = docimage::texts;
using namespace testing_support;
using namespace std::string_literals;

// Taken from the composer's constants, so the expected colours follow whatever attributes the
// composed image carries in its header.
constexpr uint8_t kTextAttr = docimage::kComposedTextAttr;
constexpr uint8_t kStatusAttr = docimage::kComposedStatusAttr;
// The page attribute on a monochrome display. It differs from the text attribute there, and the
// clear tests rely on that to tell which of the two a clear uses.
constexpr uint8_t kMonoPageAttr = 0x07;
constexpr char kCleared = '\0';  // the direct clear leaves character 00h

// The parentheses pick the count-and-character constructor; braces would prefer the
// initializer-list one.
std::string repeat(std::size_t n, char c) {
    return std::string(n, c);
}

std::string padded(const std::string& text, char fill) {
    return text + repeat(pc::kColumns - text.size(), fill);
}

// Attributes are compared as strings, one byte per cell, so a failing check shows a whole row at
// once. The cast keeps the bit pattern of values above 7Fh.
std::string attrs(std::size_t n, uint8_t attribute) {
    return repeat(n, static_cast<char>(attribute));
}

// A program started as start-up leaves it: buffer chosen, screen prepared,
// the status line drawn; the switch comes from the arguments.
std::unique_ptr<Scenario> started(const docimage::Document& document, pc::DisplayConfig config = {},
                                  std::vector<std::string> arguments = {}) {
    // A test that has to patch header bytes before start-up cannot use this helper, because
    // initViewer has already run on return; such tests build the Scenario themselves.
    auto s = std::make_unique<Scenario>(document, config, std::move(arguments));
    s->viewer.initViewer();
    return s;
}

// Both fields are set because drawing advances lineCounter while pageTop keeps the top. The branch
// follows the mode that start-up left, so a test picks the path through its arguments: "/s" gives
// DOS output, none gives direct drawing.
void drawPage(Scenario& s, uint16_t top) {
    s.viewer.view.lineCounter = top;
    s.viewer.view.pageTop = top;
    if (s.viewer.mode.directVideo == 1) {
        s.viewer.drawPageDirect();
    } else {
        s.viewer.drawPageDos();
    }
}

std::string numberedLines(int first, int count) {
    std::string out;
    for (int line = first; line < first + count; ++line) {
        out += "Line " + std::to_string(line) + "\r\n";
    }
    return out;
}

// Row comes first, then column, read from display page 0; expected pairs must keep that order.
std::pair<int, int> cursorOf(const Scenario& s) {
    const pc::CursorInfo cursor = s.machine.biosReadCursor(0);
    return {cursor.row, cursor.column};
}

// --- Whole pages -----------------------------------------------------------

struct PageCase {
    uint16_t top;
    // The smaller of 24 and the lines left: from top 360 of 380 lines, 380 - 360 = 20.
    int lines;  // drawn from top on
};

constexpr PageCase kPagesOf380[] = {
    {0, 24},
    {356, 24},  // 356 + 24 is not above 380: a full page ending with the last line
    {360, 20},  // the short last page
};

TEST(DrawPageDirect, DrawsUpToAPageAndLeavesTheRestCleared) {
    for (const PageCase& c : kPagesOf380) {
        SCOPED_TRACE("top " + std::to_string(c.top));
        auto s = started(testing_support::numberedDocument(380));
        drawPage(*s, c.top);
        // The counter ends one past the last line drawn, for example 360 + 20 = 380, which is the
        // document's line count.
        EXPECT_EQ(s->viewer.view.lineCounter, c.top + c.lines);
        for (int r = 0; r < 24; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            // Rows below a short page expect an empty text, which padded() turns into 80 cleared
            // cells, so any leftover text in them fails the check.
            const std::string text =
                r < c.lines ? "Line " + std::to_string(c.top + r) : std::string();
            EXPECT_EQ(s->screen().text(r), padded(text, kCleared));
            EXPECT_EQ(s->screen().attributes(r), attrs(80, kTextAttr));
        }
        // The last column is left out because the status line does not write column 79.
        EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    }
}

TEST(DrawPageDos, RedirectedOutputGetsTheLinesAndTheScreenTheClearedArea) {
    for (const PageCase& c : kPagesOf380) {
        SCOPED_TRACE("top " + std::to_string(c.top));
        auto s = started(testing_support::numberedDocument(380), {}, {"/s"});
        // Set after start-up and before the page is drawn, so the page's bytes are collected in
        // stdoutBytes instead of appearing on the screen.
        s->edge.consoleStdout = false;
        // Moves the cursor away from (0, 0), so that the cursor check at the end proves the
        // drawing itself put it there.
        s->viewer.setCursor(5, 5);
        drawPage(*s, c.top);
        EXPECT_EQ(s->viewer.view.lineCounter, c.top + c.lines);
        EXPECT_EQ(s->edge.stdoutBytes, numberedLines(c.top, c.lines));
        for (int r = 0; r < 24; ++r) {
            // The DOS path clears with blanks, unlike the direct path, which leaves 00h. No line
            // text may show here, since it all went to the redirected output.
            EXPECT_EQ(s->screen().text(r), repeat(80, ' ')) << "row " << r;
            EXPECT_EQ(s->screen().attributes(r), attrs(80, kTextAttr)) << "row " << r;
        }
        EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
        EXPECT_EQ(cursorOf(*s), std::make_pair(0, 0));
    }
}

TEST(DrawPageDos, ConsoleShowsTheLinesFromRowZeroInThePageAttribute) {
    for (const PageCase& c : kPagesOf380) {
        SCOPED_TRACE("top " + std::to_string(c.top));
        auto s = started(testing_support::numberedDocument(380), {}, {"/s"});
        drawPage(*s, c.top);
        EXPECT_EQ(s->viewer.view.lineCounter, c.top + c.lines);
        for (int r = 0; r < 24; ++r) {
            const std::string text =
                r < c.lines ? "Line " + std::to_string(c.top + r) : std::string();
            // Here the output goes to the console, so the lines land on the cleared screen, and
            // the cells after each text are the blanks of the clear.
            EXPECT_EQ(s->screen().text(r), padded(text, ' ')) << "row " << r;
            EXPECT_EQ(s->screen().attributes(r), attrs(80, kTextAttr)) << "row " << r;
        }
        EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    }
}

TEST(DrawPageDos, LeavesTheCursorAtTheMatchPosition) {
    auto s = started(testing_support::numberedDocument(30), {}, {"/s"});
    // Neither value is one the output would leave by itself: 24 lines written from row 0 end far
    // below row 3. The cursor must therefore be placed after the text has gone out.
    s->viewer.search.matchRow = 3;
    s->viewer.search.matchColumn = 17;
    drawPage(*s, 0);
    EXPECT_EQ(cursorOf(*s), std::make_pair(3, 17));
}

// The carried attribute starts every page at the page attribute, so a line
// shows another colour once the mark that opened before it is off the page.
TEST(DrawPageDirect, EachPageStartsAtThePageAttribute) {
    // The literal is split after \xE0 because a hex escape takes every hex digit that follows, and
    // "a" is one.
    auto s = started(docimage::Document{"DAY99.TXT",
                                        {"\xE0"
                                         "a",
                                         "b"}});
    drawPage(*s, 0);
    EXPECT_EQ(s->screen().attributes(1).substr(0, 1), attrs(1, 0x20));
    drawPage(*s, 1);
    EXPECT_EQ(s->screen().text(0).substr(0, 1), "b");
    EXPECT_EQ(s->screen().attributes(0).substr(0, 1), attrs(1, kTextAttr));
}

// --- TABs and chapter headings -----------------------------------------------

struct LineCase {
    const char* name;
    std::string record;
    std::string directRow;  // the first cells of row 0 in direct mode
    std::string dosBytes;   // what DOS output writes for the line
};

// A TAB adds eight blanks wherever it stands and does not move to a tab stop: in "abc\tdef" the
// "d" lands in column 3 + 8 = 11, not 8. In the heading, TAB and blank fill columns 0 to 8, the
// 00h takes column 9 and "Psalms" starts in column 10. The s suffix keeps the text after the
// embedded 00h.
const LineCase kLineCases[] = {
    {"TAB at column 0", "\tabc", "        abc", "        abc\r\n"},
    {"TAB at column 3", "abc\tdef", "abc        def", "abc        def\r\n"},
    {"chapter heading", "\t \0Psalms  1"s, repeat(9, ' ') + "\0Psalms  1"s,
     repeat(9, ' ') + "\0Psalms  1\r\n"s},
    {"two TABs", "\t\tx", repeat(16, ' ') + "x", repeat(16, ' ') + "x\r\n"},
};

TEST(DrawLine, TabsAreEightBlanksAndTheChapterMarkACell) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        auto direct = started(docimage::Document{"DAY99.TXT", {c.record}});
        drawPage(*direct, 0);
        // The chapter mark's 00h looks the same as a cleared cell, so it is the position of the
        // text after it that proves the mark took a cell.
        EXPECT_EQ(direct->screen().text(0), padded(c.directRow, kCleared));
        EXPECT_EQ(direct->screen().attributes(0), attrs(80, kTextAttr));

        // The output mode comes from the arguments at start-up, so the DOS half needs a scenario
        // of its own.
        auto dos = started(docimage::Document{"DAY99.TXT", {c.record}}, {}, {"/s"});
        dos->edge.consoleStdout = false;
        drawPage(*dos, 0);
        EXPECT_EQ(dos->edge.stdoutBytes, c.dosBytes);
    }
}

// --- Mark bytes ----------------------------------------------------------------

struct MarkCase {
    const char* name;
    bool monochrome;
    std::vector<std::string> lines;
    std::vector<std::pair<uint16_t, uint8_t>> headerPatches;  // (offset, byte) in the segment
    std::vector<std::string> rows;                            // the first cells of rows 0, 1, ...
    // Each string covers the first cells of its row; cells beyond its length are not compared for
    // their attribute.
    std::vector<std::string> rowAttrs;
};

// Builds an expected attribute string from raw bytes, one per cell: a({0x20, kTextAttr}) expects
// 20h in column 0 and the text attribute in column 1.
std::string a(std::initializer_list<uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// All cases fit one rule: a mark whose attribute is already current returns to the text attribute,
// any other mark switches to its own. In monochrome the page starts in 07h, which is also E2h's
// attribute, so the first E2h acts as a close and the second as an opening. A pair holds the
// attribute first and the mark byte at + 1. Patching the first pair's byte to 09h shows that the
// TAB test wins; patching it to E1h makes both pairs match, and the first one's 20h is used, not
// the second one's 50h.
const MarkCase kMarkCases[] = {
    {"a mark and its close", false, {"\xE0x\xE0y"}, {}, {"xy"}, {a({0x20, kTextAttr})}},
    {"a mark switches to another without closing",
     false,
     {"\xE0"
      "a\xE1"
      "b\xE0"
      "c"},
     {},
     {"abc"},
     {a({0x20, 0x50, 0x20})}},
    {"an open mark carries to the next line",
     false,
     {"\xE1"
      "a",
      "b\xE1"
      "c"},
     {},
     {"a", "bc"},
     {a({0x50}), a({0x50, kTextAttr})}},
    {"the third mark",
     false,
     {"a\xE2"
      "b\xE2"
      "c"},
     {},
     {"abc"},
     {a({kTextAttr, 0x07, kTextAttr})}},
    {"monochrome: text starts in 07h", true, {"ab"}, {}, {"ab"}, {a({0x07, 0x07})}},
    {"monochrome: a first E2h switches to the text attribute",
     true,
     {"a\xE2"
      "b\xE2"
      "c"},
     {},
     {"abc"},
     {a({0x07, kTextAttr, 0x07})}},
    {"monochrome: a closing mark returns to the text attribute",
     true,
     {"a\xE0"
      "b\xE0"
      "c"},
     {},
     {"abc"},
     {a({0x07, 0x20, kTextAttr})}},
    {"a mark byte of 09h acts as a TAB",
     false,
     {"a\tb"},
     {{layout::kMarkPairsAt + 1, 0x09}},
     {"a        b"},
     {attrs(10, kTextAttr)}},
    {"of two equal mark bytes the earlier pair decides",
     false,
     {"\xE1x\xE1y"},
     {{layout::kMarkPairsAt + 1, 0xE1}},
     {"xy"},
     {a({0x20, kTextAttr})}},
};

TEST(DrawLineDirect, MarkBytesSwitchTheAttributeAndTakeNoCell) {
    for (const MarkCase& c : kMarkCases) {
        SCOPED_TRACE(c.name);
        pc::DisplayConfig config;
        config.monochrome = c.monochrome;
        auto s = std::make_unique<Scenario>(docimage::Document{"DAY99.TXT", c.lines}, config);
        // The patches must be in the segment before initViewer, so that start-up and drawing work
        // from the same header.
        for (const auto& [offset, value] : c.headerPatches) {
            s->segment.setByte(offset, value);
        }
        s->viewer.initViewer();
        drawPage(*s, 0);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const int row = static_cast<int>(r);
            // The whole row is compared, which proves that mark bytes take no cell: the four bytes
            // E0h x E0h y must give "xy" and 78 cleared cells.
            EXPECT_EQ(s->screen().text(row), padded(c.rows[r], kCleared)) << "row " << r;
            EXPECT_EQ(s->screen().attributes(row).substr(0, c.rowAttrs[r].size()), c.rowAttrs[r])
                << "row " << r;
        }
    }
}

TEST(ClearTextArea, DirectClearIsCharacterZeroInTheTextAttributeOnEitherBuffer) {
    for (bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome ? "monochrome" : "colour");
        pc::DisplayConfig config;
        config.monochrome = monochrome;
        auto s = started(testing_support::numberedDocument(3), config);
        // On a colour display the page and text attributes are equal; in monochrome they differ,
        // and the rows below must still show the text attribute.
        EXPECT_EQ(s->viewer.screen.pageAttr, monochrome ? kMonoPageAttr : kTextAttr);
        s->viewer.clearTextArea();
        for (int r = 0; r < 24; ++r) {
            EXPECT_EQ(s->screen().text(r), repeat(80, kCleared)) << "row " << r;
            EXPECT_EQ(s->screen().attributes(r), attrs(80, kTextAttr)) << "row " << r;
        }
        EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    }
}

TEST(ClearTextArea, DosClearIsBlanksInThePageAttribute) {
    pc::DisplayConfig config;
    // Monochrome is needed here: in colour the page attribute equals the text attribute, and the
    // check could not tell which one the clear used.
    config.monochrome = true;
    auto s = started(testing_support::numberedDocument(3), config, {"/s"});
    // An arbitrary place away from the origin, so that the last check shows the clear leaves the
    // cursor where it was.
    s->viewer.setCursor(7, 9);
    s->viewer.clearTextArea();
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(s->screen().text(r), repeat(80, ' ')) << "row " << r;
        EXPECT_EQ(s->screen().attributes(r), attrs(80, kMonoPageAttr)) << "row " << r;
    }
    EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    EXPECT_EQ(cursorOf(*s), std::make_pair(7, 9));
}

// --- Lines wider than the format allows --------------------------------------

// An image from elsewhere may hold a line of more than 80 cells; it is cut at
// the end of its row and nothing reaches the rows below or the status row.
TEST(DrawLineDirect, AnOverwideLineStaysInItsRow) {
    // The wide line is the 24th, in row 23, so cells running past its end would land in the status
    // row.
    std::vector<std::string> lines(24, "x");
    lines[23] = repeat(80, 'w');
    auto s = started(docimage::Document{"DAY99.TXT", lines});
    // Records are counted from 1 here, so 24 is lines[23].
    const uint16_t record = docimage::findRecord(s->segment, 24);
    // The byte at the record's start is its length, so the text begins at + 1. The length stays
    // 80, but 40 TABs and 40 letters now ask for 40 * 8 + 40 = 360 columns.
    for (uint16_t i = 1; i <= 40; ++i) {
        s->segment.setByte(static_cast<uint16_t>(record + i), '\t');
    }
    drawPage(*s, 0);
    // The first ten TABs already fill the 80 cells, so the row holds blanks and none of the
    // letters.
    EXPECT_EQ(s->screen().text(23), repeat(80, ' '));
    EXPECT_EQ(s->screen().text(22), padded("x", kCleared));
    EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    EXPECT_EQ(s->screen().attributes(24).substr(0, 79), attrs(79, kStatusAttr));
}

TEST(DrawLineDirect, AnOverwideLineKeepsItsMarksForTheNextLine) {
    // As composed, the record has 80 bytes and 79 columns. Turning its first byte into a TAB makes
    // it 8 + 78 = 86 columns, so the closing E0h lies beyond the cut. It must still be processed,
    // or "y" would not start in 20h.
    std::vector<std::string> lines = {repeat(79, 'w') + "\xE0", "y"};
    auto s = started(docimage::Document{"DAY99.TXT", lines});
    s->segment.setByte(static_cast<uint16_t>(layout::kFirstRecordAt + 1), '\t');
    drawPage(*s, 0);
    EXPECT_EQ(s->screen().text(1), padded("y", kCleared));
    EXPECT_EQ(s->screen().attributes(1).substr(0, 1), attrs(1, 0x20));
}

// --- Line ends of DOS output ---------------------------------------------------

struct LineEndCase {
    const char* name;
    std::string record;
    bool lineEnd;
};

// The rule goes by stored bytes, not by columns: the TAB line has 1 + 72 = 73 bytes, and although
// it fills 8 + 72 = 80 columns it still gets its line end.
const LineEndCase kLineEndCases[] = {
    {"stored length 79", repeat(79, 'a'), true},
    {"stored length 80", repeat(80, 'b'), false},
    {"73 bytes with a TAB, 80 columns wide", "\t" + repeat(72, 'c'), true},
};

TEST(DrawPageDos, NoLineEndAfterAStoredLengthOf80) {
    for (const LineEndCase& c : kLineEndCases) {
        SCOPED_TRACE(c.name);
        // The second record shows where the next line begins: after 80 stored bytes "z" follows at
        // once, otherwise it comes after CR LF.
        auto s = started(docimage::Document{"DAY99.TXT", {c.record, "z"}}, {}, {"/s"});
        s->edge.consoleStdout = false;
        drawPage(*s, 0);
        std::string expanded;
        for (char ch : c.record) {
            expanded += ch == '\t' ? repeat(8, ' ') : std::string(1, ch);
        }
        EXPECT_EQ(s->edge.stdoutBytes, expanded + (c.lineEnd ? "\r\n" : "") + "z\r\n");
    }
}

// Mark bytes and 00h pass through DOS output unchanged and switch nothing.
TEST(DrawPageDos, MarkBytesGoOutAsCharacters) {
    auto s = started(docimage::Document{"DAY99.TXT", {"\xE0x\xE1\0y"s}}, {}, {"/s"});
    drawPage(*s, 0);
    // Five stored bytes give five cells, the 00h included; the sixth character is a blank left by
    // the clear.
    EXPECT_EQ(s->screen().text(0).substr(0, 6), "\xE0x\xE1\0y "s);
    EXPECT_EQ(s->screen().attributes(0), attrs(80, kTextAttr));
}

// A record of length 0 is outside the format: it draws nothing directly and
// is a bare line end through DOS.
TEST(DrawPage, ARecordOfLengthZero) {
    const docimage::Document document{"DAY99.TXT", {"ab", "c"}};
    // The first record takes its length byte and the two letters of "ab", three bytes in all.
    const uint16_t lastRecord = layout::kFirstRecordAt + 3;

    auto direct = started(document);
    direct->segment.setByte(lastRecord, 0);
    // 160 is the start of row 1: 80 cells of two bytes each. 5Ah is an attribute handed in as the
    // carried one, and it must come back unchanged because no mark was met.
    const viewer::Viewer::DrawnLine drawn = direct->viewer.drawLineDirect(lastRecord, 160, 0x5A);
    EXPECT_EQ(drawn.attribute, 0x5A);
    // With no text to skip, the next record begins right after the length byte.
    EXPECT_EQ(drawn.next, lastRecord + 1);
    // No page has been drawn in this scenario, so row 2 is untouched, and an equal row 1 means
    // that nothing was written there.
    EXPECT_EQ(direct->screen().text(1), direct->screen().text(2));

    auto dos = started(document, {}, {"/s"});
    dos->edge.consoleStdout = false;
    dos->segment.setByte(lastRecord, 0);
    drawPage(*dos, 0);
    EXPECT_EQ(dos->edge.stdoutBytes, "ab\r\n\r\n");
    // The empty record still counts as a line.
    EXPECT_EQ(dos->viewer.view.lineCounter, 2);
}

// --- The status row ------------------------------------------------------------

struct StatusCase {
    const char* name;
    bool pauseMode;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*operation)(viewer::Viewer&);
    std::string_view text;
    // drawStatusLine leaves the cursor in column 34, the other two operations in column 78, the
    // last column they fill.
    int cursorColumn;
};

// In the last case the pause flag is off and the pause text is still expected, because
// drawStatusText draws the text at the offset it is given.
const StatusCase kStatusCases[] = {
    {"drawStatusLine", false, [](viewer::Viewer& v) { v.drawStatusLine(); }, texts::kStatusText,
     34},
    {"drawStatusLine, pause", true, [](viewer::Viewer& v) { v.drawStatusLine(); },
     texts::kPauseStatusText, 34},
    {"drawInitialStatus", false, [](viewer::Viewer& v) { v.drawInitialStatus(); },
     texts::kStatusText, 78},
    {"drawInitialStatus, pause", true, [](viewer::Viewer& v) { v.drawInitialStatus(); },
     texts::kPauseStatusText, 78},
    {"drawStatusText", false,
     [](viewer::Viewer& v) { v.drawStatusText(layout::kPauseStatusTextAt); },
     texts::kPauseStatusText, 78},
};

TEST(StatusLine, FillsColumns0To78InTheStatusAttributeAndLeavesColumn79) {
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
        // initViewer is not called here, so the video segment that it would choose has to be set
        // by hand before anything is drawn.
        s->viewer.screen.videoSegment = pc::kColourSegment;
        s->viewer.mode.pauseMode = c.pauseMode ? 1 : 0;
        // Every cell gets a character and an attribute that the status line does not use, so
        // column 79 can be seen to keep both. The character sits at the cell's offset and the
        // attribute one byte after it.
        for (int column = 0; column < 80; ++column) {
            const uint16_t at = pc::TextBuffer::cellOffset(24, column);
            s->machine.videoWrite(pc::kColourSegment, at, '#');
            s->machine.videoWrite(pc::kColourSegment, static_cast<uint16_t>(at + 1), 0x5A);
        }
        c.operation(s->viewer);
        EXPECT_EQ(s->screen().text(24), std::string(c.text) + "#");
        EXPECT_EQ(s->screen().attributes(24), attrs(79, kStatusAttr) + "\x5A");
        EXPECT_EQ(cursorOf(*s), std::make_pair(24, c.cursorColumn));
    }
}

TEST(StatusLine, TextsHoldTheArrowsAndTheirColumns) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->viewer.screen.videoSegment = pc::kColourSegment;
    s->viewer.drawStatusLine();
    const std::string row = s->screen().text(24);
    EXPECT_EQ(row.substr(1, 8), "ESC:Exit");
    // 18h and 19h are the up and down arrows of the PC character set.
    EXPECT_EQ(row.substr(68, 2), "\x18\x19");
    EXPECT_EQ(row.substr(72, 4), "PgDn");
    s->viewer.mode.pauseMode = 1;
    s->viewer.drawStatusLine();
    // Columns 67 to 78, so the text ends with a blank in the last column that the status line
    // fills.
    EXPECT_EQ(s->screen().text(24).substr(67, 12), "ESC to Quit ");
}

// --- Retrace waits -------------------------------------------------------------

struct RetraceCase {
    const char* name;
    std::vector<std::string> arguments;
    unsigned waits;  // port reads for one page, each read a retrace
};

// Two lines: "\tab" and "c<E0h>d": four text cells, a TAB and a mark byte.
const RetraceCase kRetraceCases[] = {
    {"/c: once before the clear, once per text cell", {"/c"}, 1 + 4},
    {"no switch: no wait", {}, 0},
    {"DOS output: no wait", {"/s"}, 0},
};

TEST(WaitRetrace, WaitsOnlyWhereTheRetraceSwitchAsks) {
    for (const RetraceCase& c : kRetraceCases) {
        SCOPED_TRACE(c.name);
        pc::DisplayConfig config;
        // With a period of 1 each read of the status port finds the retrace bit, so the number of
        // reads equals the number of waits.
        config.retracePeriod = 1;
        auto s = started(docimage::Document{"DAY99.TXT",
                                            {"\tab",
                                             "c\xE0"
                                             "d"}},
                         config, c.arguments);
        s->edge.consoleStdout = false;
        // Start-up may have read the port already, so the count is taken as a difference.
        const unsigned before = s->machine.statusPortReads();
        drawPage(*s, 0);
        // Drawn inside the counted stretch, so the expected numbers also prove that the status
        // line adds no wait.
        s->viewer.drawStatusLine();
        EXPECT_EQ(s->machine.statusPortReads() - before, c.waits);
    }
}

TEST(WaitRetrace, PollsUntilTheRetraceBitAndNoLonger) {
    pc::DisplayConfig config;
    // Every third read reports the retrace, so one wait takes three reads. The second wait must
    // poll again for three more, giving 6 in total.
    config.retracePeriod = 3;
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3), config);
    s->viewer.waitRetrace();
    EXPECT_EQ(s->machine.statusPortReads(), 3u);
    s->viewer.waitRetrace();
    EXPECT_EQ(s->machine.statusPortReads(), 6u);
}

// --- Standard output -------------------------------------------------------------

TEST(WriteStdout, WritesTheSegmentBytesToHandleOne) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->edge.consoleStdout = false;
    // The text is given by its offset in the segment and its length, so exactly that many bytes
    // must go out.
    s->viewer.writeStdout(layout::kPrinterQuestionAt, layout::kPrinterQuestionLength);
    EXPECT_EQ(s->edge.stdoutBytes, texts::kPrinterQuestion);
}

}  // namespace
