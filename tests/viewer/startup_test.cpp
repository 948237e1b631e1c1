// Start-up, the main loop and the ends of the program: the text buffer
// chosen, the screen prepared on colour and monochrome, the first page drawn
// before the first key, and what every end leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "docimage/fixedtexts.h"
#include "support/scenario.h"

namespace {

namespace texts = docimage::texts;
namespace scan = pc::scan;
using pc::MouseButton;
using namespace testing_support;

constexpr uint8_t kTextAttr = docimage::kComposedTextAttr;
constexpr uint8_t kExitAttr = pc::kNormalAttribute;
constexpr uint8_t kSavedStart = 0x06;
constexpr uint8_t kSavedEnd = 0x07;

// Every cell of the 16 KB buffer set to (character, attribute).
void fill(pc::Machine& machine, uint16_t segment, uint8_t character, uint8_t attribute) {
    // A cell is two bytes, the character at the even offset and its attribute at the odd one after
    // it. The arithmetic is done in int, hence the casts back to a 16-bit offset.
    for (uint16_t cell = 0; cell < pc::kTextBufferCells; ++cell) {
        machine.videoWrite(segment, static_cast<uint16_t>(cell * 2), character);
        machine.videoWrite(segment, static_cast<uint16_t>(cell * 2 + 1), attribute);
    }
}

// The cells of the buffer that do not hold (character, attribute), as
// "row,column" strings; cells on row 24 left of column 79 are skipped when
// the status row is expected there.
std::vector<std::string> cellsOtherThan(const ScreenReader& buffer, uint8_t character,
                                        uint8_t attribute, bool skipStatusText) {
    // Returning the positions and not a bare yes or no makes a failed comparison with the empty
    // list print which cells are wrong.
    std::vector<std::string> other;
    // The walk covers the complete buffer, so rows below the visible 25 are checked as well.
    for (uint16_t cell = 0; cell < pc::kTextBufferCells; ++cell) {
        const int row = cell / pc::kColumns;
        const int column = cell % pc::kColumns;
        // The status text fills columns 0 to 78. Column 79 of the same row is not part of it and
        // is still compared.
        if (skipStatusText && row == 24 && column < 79) {
            continue;
        }
        if (buffer.character(row, column) != character ||
            buffer.attribute(row, column) != attribute) {
            other.push_back(std::to_string(row) + "," + std::to_string(column));
        }
    }
    return other;
}

// --- The text buffer -------------------------------------------------------------

struct BufferCase {
    const char* name;
    // Whether the BIOS answers the EGA query. If it does, monochrome decides the segment; if not,
    // equipmentVideo does.
    bool egaBios;
    bool monochrome;
    uint8_t equipmentVideo;
    uint16_t segment;
};

// In the first two rows the two sources contradict each other, which is what shows that the EGA
// answer wins. Without an EGA only the value 3 selects the monochrome buffer.
const BufferCase kBufferCases[] = {
    {"EGA colour mode, equipment list monochrome", true, false, 3, pc::kColourSegment},
    {"EGA monochrome mode, equipment list colour", true, true, 2, pc::kMonoSegment},
    {"EGA monochrome mode, equipment list EGA", true, true, 0, pc::kMonoSegment},
    {"no EGA, equipment list 0", false, false, 0, pc::kColourSegment},
    {"no EGA, equipment list 1 (40 x 25)", false, false, 1, pc::kColourSegment},
    {"no EGA, equipment list 2 (80 x 25)", false, false, 2, pc::kColourSegment},
    {"no EGA, equipment list 3 (monochrome)", false, false, 3, pc::kMonoSegment},
};

TEST(SelectVideoBuffer, EgaAnswerDecidesAloneOtherwiseTheEquipmentList) {
    for (const BufferCase& c : kBufferCases) {
        SCOPED_TRACE(c.name);
        pc::DisplayConfig config;
        config.egaBios = c.egaBios;
        config.monochrome = c.monochrome;
        config.equipmentVideo = c.equipmentVideo;
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3), config);
        const viewer::Viewer::EgaInfo ega = s->viewer.hasEgaInfo();
        EXPECT_EQ(ega.answered, c.egaBios);
        // The monochrome member is compared only when the query was answered, as it tells nothing
        // otherwise.
        if (ega.answered) {
            EXPECT_EQ(ega.monochrome, c.monochrome);
        }
        s->viewer.selectVideoBuffer();
        EXPECT_EQ(s->viewer.screen.videoSegment, c.segment);
    }
}

// --- Start-up --------------------------------------------------------------------

TEST(StartUp, ColourBufferIsFilledInTheTextAttributeWithBorderAndBlinkingOff) {
    pc::DisplayConfig config;
    // With this setting one wait takes a single read of the status port, so the number of reads
    // checked below equals the number of waits.
    config.retracePeriod = 1;
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3), config);
    // Filled with a character and an attribute that start-up does not use, so a cell it failed to
    // reach would show up in the list of wrong cells.
    fill(s->machine, pc::kColourSegment, 'Q', 0x5A);
    s->viewer.detectMouse();
    s->viewer.initViewer();

    EXPECT_EQ(s->viewer.screen.videoSegment, pc::kColourSegment);
    EXPECT_EQ(s->viewer.screen.pageAttr, kTextAttr);
    // The fill has to reach the end of the buffer, not just the visible page. Only the status text
    // is exempt, and it is compared by itself on the next line.
    EXPECT_EQ(cellsOtherThan(s->screen(pc::kColourSegment), ' ', kTextAttr, true),
              std::vector<std::string>{});
    EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    EXPECT_EQ(s->machine.statusPortReads(), 1u);  // the one wait before the fill
    EXPECT_EQ(s->machine.borderColour(), 1);
    // In the colour adapter's mode control register 09h means 80-column text with the picture on
    // and bit 5, which enables blinking, clear. The top bit of an attribute then selects a bright
    // background.
    EXPECT_EQ(s->machine.modeControl(), 0x09);
    // Bit 5 of the start line, 20h, switches the text cursor off.
    EXPECT_EQ(s->cursorShape(), std::make_pair(0x20, 0x00));
    // The cursor is left on the last cell of the 79-column status text, not in the corner after
    // it.
    EXPECT_EQ(s->cursor(), std::make_pair(24, 78));
}

TEST(StartUp, MonochromeBufferIsClearedThroughTheBiosAndNothingElse) {
    pc::DisplayConfig config;
    config.monochrome = true;
    config.retracePeriod = 1;
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3), config);
    fill(s->machine, pc::kMonoSegment, 'Q', 0x5A);
    s->viewer.initViewer();

    EXPECT_EQ(s->viewer.screen.videoSegment, pc::kMonoSegment);
    EXPECT_EQ(s->viewer.screen.pageAttr, 0x07);
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(s->screen().text(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(s->screen().attributes(r), std::string(80, '\x07')) << "row " << r;
    }
    // The appended blank is column 79, which the status text does not reach. The next check shows
    // that this cell keeps the cleared attribute 07h.
    EXPECT_EQ(s->screen().text(24), std::string(texts::kStatusText) + " ");
    EXPECT_EQ(s->screen().attributes(24).substr(79), "\x07");
    EXPECT_EQ(s->screen().character(25, 0), 'Q');  // the clear covers 25 rows only
    // Waits, border and mode control belong to the colour path. The write counters are compared,
    // not the values, so even a write that changed nothing would be noticed.
    EXPECT_EQ(s->machine.statusPortReads(), 0u);
    EXPECT_EQ(s->machine.borderWrites(), 0);
    EXPECT_EQ(s->machine.modeControlWrites(), 0);
}

TEST(StartUp, TheFirstPageShowsBeforeTheFirstKey) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(30));
    // A run whose input is exhausted ends as a break, and that is how scripts without a quitting
    // key come to a stop.
    const pc::ProgramEnded end = s->run();  // the script is empty: the input ends
    EXPECT_TRUE(end.byBreak);
    for (int r = 0; r < 24; ++r) {
        const std::string text = "Line " + std::to_string(r);
        // A drawn row is filled up with zero characters and not with blanks. This is how a drawn
        // row can be told from one that was merely cleared.
        EXPECT_EQ(s->screen().text(r), text + std::string(80 - text.size(), '\0')) << "row " << r;
    }
    EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
    EXPECT_EQ(s->viewer.view.pageTop, 0);
    // Already at the first line of the next page, while the page top still names the page on the
    // screen.
    EXPECT_EQ(s->viewer.view.lineCounter, 24);
    EXPECT_EQ(s->cursorShape(), std::make_pair(0x20, 0x00));
}

TEST(StartUp, DosOutputToARedirectedStdoutLeavesTheClearedPageOnScreen) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(30), pc::DisplayConfig{},
                                        std::vector<std::string>{"/s"});
    s->edge.consoleStdout = false;
    s->run();
    std::string page;
    // In DOS output mode each of the 24 lines ends in CR and LF. The comparison is with the
    // complete output, so the status text must not appear in it.
    for (int line = 0; line < 24; ++line) {
        page += "Line " + std::to_string(line) + "\r\n";
    }
    EXPECT_EQ(s->edge.stdoutBytes, page);
    for (int r = 0; r < 24; ++r) {
        // Blanks in the text attribute are what the start-up fill left behind; the drawing has not
        // touched the screen.
        EXPECT_EQ(s->screen().text(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(s->screen().attributes(r), std::string(80, static_cast<char>(kTextAttr)))
            << "row " << r;
    }
    EXPECT_EQ(s->screen().text(24).substr(0, 79), texts::kStatusText);
}

// --- The main loop ------------------------------------------------------------------

// The key step withdrew the redraw and moved the line counter: the pass
// draws nothing and keeps the page top, but the highlight is painted.
TEST(MainLoop, APassWithoutRedrawKeepsThePageTopAndStillPaintsTheHighlight) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(100));
    s->viewer.initViewer();
    viewer::Viewer& v = s->viewer;
    // Page top and line counter disagree on purpose. If the pass drew anything, the top would move
    // to 48.
    v.view = {.pageTop = 0, .lineCounter = 48, .redrawPending = 0, .forceRedraw = 0};
    v.search.highlightOn = 1;
    v.search.searchLine = 2;
    v.search.matchRow = 2;
    v.search.matchColumn = 5;
    v.search.patternField.enteredLength = 3;
    // Start-up has cleared this row and no page has been drawn yet, so a draw would be visible as
    // a changed row.
    const std::string rowBefore = s->screen().text(0);
    s->edge.feed(chr(pc::kEsc));

    bool quit = false;
    // The empty result shows that ESC does not end the program inside the pass. The pass only
    // reports true, and ending is left to its caller.
    EXPECT_FALSE(s->call([&](viewer::Viewer& viewer) { quit = viewer.mainLoopPass(); }));
    EXPECT_TRUE(quit);
    EXPECT_EQ(v.view.pageTop, 0);
    EXPECT_EQ(s->screen().text(0), rowBefore);
    const std::string highlight(3, static_cast<char>(v.highlightAttr()));
    EXPECT_EQ(s->screen().attributes(2).substr(5, 3), highlight);
}

// The redraw is not requested by hand, as the state after start-up already has it pending. Drawing
// from 48 makes that the page top and moves the counter to 48 + 24 = 72.
TEST(MainLoop, APendingRedrawDrawsFromTheLineCounterByTheOutputPath) {
    for (const uint8_t directVideo : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(directVideo ? "direct" : "DOS output");
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(100));
        // Makes the DOS output land in stdoutBytes, where both branches can check it: empty for
        // direct drawing, the page text otherwise.
        s->edge.consoleStdout = false;
        s->viewer.initViewer();
        s->viewer.mode.directVideo = directVideo;
        s->viewer.view.lineCounter = 48;
        s->edge.feed(chr(pc::kEsc));

        bool quit = false;
        EXPECT_FALSE(s->call([&](viewer::Viewer& viewer) { quit = viewer.mainLoopPass(); }));
        EXPECT_TRUE(quit);
        EXPECT_EQ(s->viewer.view.pageTop, 48);
        EXPECT_EQ(s->viewer.view.lineCounter, 72);
        if (directVideo) {
            EXPECT_EQ(s->screen().text(0).substr(0, 8), std::string("Line 48\0", 8));
            EXPECT_EQ(s->edge.stdoutBytes, "");
        } else {
            EXPECT_EQ(s->edge.stdoutBytes.substr(0, 9), "Line 48\r\n");
        }
    }
}

// --- The ends ---------------------------------------------------------------------

struct EndCase {
    const char* name;
    bool monochrome;
    std::vector<std::string> arguments;
    // Feeds the keys or the click that should end the program. It is called after the scenario is
    // built and before the run.
    void (*script)(testing_support::ScriptedEdge&);
    uint8_t cursorStart;  // the shape at start, and again at the end
    // Row and column where the cursor must stand at the end. They depend on the way out: 24,34
    // after ESC or the right button, 0,0 when pause mode runs out of pages.
    std::pair<int, int> cursor;
};

void escKey(testing_support::ScriptedEdge& edge) {
    edge.feed(chr(pc::kEsc));
}
void rightButton(testing_support::ScriptedEdge& edge) {
    edge.feed(click(MouseButton::Right));
}
void otherKey(testing_support::ScriptedEdge& edge) {
    edge.feed(chr('x'));
}

const EndCase kEndCases[] = {
    {"ESC, colour", false, {}, escKey, kSavedStart, {24, 34}},
    {"ESC, monochrome", true, {}, escKey, kSavedStart, {24, 34}},
    {"right button", false, {}, rightButton, kSavedStart, {24, 34}},
    {"ESC with a cursor hidden at start", false, {}, escKey, 0x26, {24, 34}},
    {"pause mode, ESC", false, {"/p"}, escKey, kSavedStart, {24, 34}},
    {"pause mode, a key after the last page", false, {"/p"}, otherKey, kSavedStart, {0, 0}},
    {"pause mode, a key after the last page, monochrome",
     true,
     {"/p"},
     otherKey,
     kSavedStart,
     {0, 0}},
};

TEST(Exit, EveryQuitAndPauseEndResetsTheScreenAndRestoresTheCursor) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.name);
        pc::DisplayConfig config;
        config.monochrome = c.monochrome;
        config.cursorStart = c.cursorStart;
        config.cursorEnd = kSavedEnd;
        // Exactly 24 lines make one full page, so in pause mode the first key already comes after
        // the last page.
        auto s =
            std::make_unique<Scenario>(testing_support::numberedDocument(24), config, c.arguments);
        c.script(s->edge);
        const pc::ProgramEnded end = s->run();

        EXPECT_EQ(end.exitCode, 0);
        // Proves that the key or click ended the run. If it had been ignored, the input would have
        // run out and the end would count as a break.
        EXPECT_FALSE(end.byBreak);
        EXPECT_EQ(s->viewer.screen.pageAttr, kExitAttr);
        // The status row is not exempt this time: its text has to be gone as well, and the rows
        // below the screen must carry the normal attribute too.
        EXPECT_EQ(cellsOtherThan(s->screen(s->viewer.screen.videoSegment), ' ', kExitAttr, false),
                  std::vector<std::string>{});
        EXPECT_EQ(s->machine.borderColour(), 0);
        EXPECT_EQ(s->machine.modeControl(), 0x09);
        EXPECT_EQ(s->cursor(), c.cursor);
        EXPECT_EQ(s->cursorShape(), std::make_pair(int{c.cursorStart}, int{kSavedEnd}));
        EXPECT_EQ(s->edge.pendingBatches(), 0u);
    }
}

TEST(Exit, ExitProgramRestoresTheCursorAndLeavesTheScreen) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    // Set by hand because no start-up has run to save a shape. The values differ from the ones
    // used in the table above, and hiding the cursor next makes sure that there is something to
    // restore.
    s->viewer.screen.savedCursorStart = 0x0B;
    s->viewer.screen.savedCursorEnd = 0x0C;
    s->viewer.hideCursor();
    // A copy, as the buffer has to be compared with its own state from before the call.
    const std::vector<uint8_t> before(s->screen().buffer().bytes().begin(),
                                      s->screen().buffer().bytes().end());
    // Unlike the passes and handlers above, this call must not return normally: the end of the
    // program comes back as the value.
    const auto end = s->call([](viewer::Viewer& v) { v.exitProgram(); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 0);
    EXPECT_FALSE(end->byBreak);
    EXPECT_EQ(s->cursorShape(), std::make_pair(0x0B, 0x0C));
    // The reset of the screen seen in the test above is not the work of exitProgram, which leaves
    // the buffer and the border alone and only brings the cursor shape back.
    EXPECT_EQ(std::vector<uint8_t>(s->screen().buffer().bytes().begin(),
                                   s->screen().buffer().bytes().end()),
              before);
    EXPECT_EQ(s->machine.borderWrites(), 0);
}

}  // namespace
