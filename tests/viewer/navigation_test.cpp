// The key step and the paging arithmetic: where each move puts the view, on
// full and short last pages, and which keys redraw.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/keyscript.h"
#include "support/scenario.h"

namespace {

using namespace testing_support;
namespace scan = pc::scan;

// One script, played from the first page, and the page it must end on. Lines count from 0 and a
// full page holds 24 of them, so in a document of 380 lines the last line is 379.
struct MoveCase {
    const char* name;
    int lineCount;
    Script keys;
    uint16_t top;  // the page top after the keys
};

// n presses of PgDn, each going to the line after the last one drawn: from the first page, two of
// them lead to 24 and then 48.
Script pgDn(int n = 1) {
    return times(n, ext(scan::kPgDn));
}
const Script kPgUp = ext(scan::kPgUp);
const Script kUp = ext(scan::kUp);
const Script kDown = ext(scan::kDown);
const Script kHome = ext(scan::kHome);
const Script kEnd = ext(scan::kEnd);
const Script kLastPage = pgDn(15);  // 380 lines: full pages at 0 to 336, the last at 360

// After a drawing the line counter stands one past the last line shown, and PgDn, PgUp and Down
// count from it, not from the page top. On the last page, at 360, it is 380: PgUp goes to 380 - 48
// = 332 and Down to 380 - 23 = 357. So Down moves a short page up, and a second Down finds the
// counter at 380 again and stays. End counts from the line count: 380 - 24 = 356. A target below 0
// becomes 0; one at or past the line count keeps the page.
const std::vector<MoveCase> kMoves = {
    {"fifteen PgDn reach the last page", 380, kLastPage, 360},
    {"PgDn on the last page draws it again", 380, kLastPage + pgDn(), 360},
    {"PgUp from the short last page", 380, kLastPage + kPgUp, 332},
    {"PgDn from 332 shows a full page ending with the last line", 380, kLastPage + kPgUp + pgDn(),
     356},
    {"PgDn on the page ending with the last line stays", 380, kLastPage + kPgUp + pgDn(2), 356},
    {"Down on the short last page moves three lines up", 380, kLastPage + kDown, 357},
    {"Down again stays", 380, kLastPage + kDown + kDown, 357},
    {"Up from 357", 380, kLastPage + kDown + kDown + kUp, 356},
    {"End from the first page", 380, kEnd, 356},
    {"End from the page at 48", 380, pgDn(2) + kEnd, 356},
    {"End from the last page", 380, kLastPage + kEnd, 356},
    {"Down after End", 380, kEnd + kDown, 357},
    {"Up on the first page", 380, kUp, 0},
    {"PgUp on the first page", 380, kPgUp, 0},
    {"Home from the last page", 380, kLastPage + kHome, 0},
    {"page 1", 380, pgDn(2) + pageJump(1), 0},
    {"page 16", 380, pgDn(2) + pageJump(16), 360},
    {"page 0 keeps the page", 380, pgDn(2) + pageJump(0), 48},
    {"page 17 starts past the end", 380, pgDn(2) + pageJump(17), 48},
    {"page 999 starts past the end", 380, pgDn(2) + pageJump(999), 48},
    {"an unassigned key leaves the line counter at the top: PgDn", 380,
     pgDn(2) + ext(scan::kF4) + pgDn(), 48},
    {"an unassigned key leaves the line counter at the top: Down", 380,
     pgDn(2) + ext(scan::kF4) + kDown, 25},
    {"an unassigned key leaves the line counter at the top: PgUp", 380,
     pgDn(2) + ext(scan::kF4) + kPgUp, 0},
    {"25 lines: PgDn shows the last line alone", 25, pgDn(), 24},
    {"25 lines: Down from the last line", 25, pgDn() + kDown, 2},
    {"24 lines: PgDn draws the first page again", 24, pgDn(), 0},
    {"24 lines: Down", 24, kDown, 1},
    {"24 lines: Down again stays", 24, kDown + kDown, 1},
    {"10 lines: PgDn", 10, pgDn(), 0},
    {"10 lines: PgUp", 10, kPgUp, 0},
    {"10 lines: Down", 10, kDown, 0},
    {"10 lines: Up", 10, kUp, 0},
    {"10 lines: End", 10, kEnd, 0},
    {"10 lines: Home", 10, kHome, 0},
};

// The stored top and the screen are checked separately, since a move could set the one without
// drawing the other.
TEST(Navigation, EachMoveLandsOnItsPage) {
    for (const MoveCase& move : kMoves) {
        SCOPED_TRACE(move.name);
        const auto scenario = runScript(numberedDocument(move.lineCount), move.keys);
        EXPECT_EQ(scenario->viewer.view.pageTop, move.top);
        EXPECT_TRUE(showsTopLine(*scenario, move.top));
    }
}

// One key step from a set state: pageTop 100 and a line counter of 130, so
// that every way gives a different target.
struct RedrawCase {
    const char* name;
    Script key;
    uint8_t forceBefore;
    bool quits;
    // The test clears redrawPending before the step, so a 1 here means that the step itself asked
    // for the drawing.
    uint8_t redrawAfter;
    uint8_t forceAfter;
    // The step hands over its target in the line counter, which is the line the next drawing
    // starts from.
    uint16_t lineCounterAfter;
    uint16_t pageTop = 100;
};

const std::vector<RedrawCase> kRedrawWays = {
    {"ordinary key with forceRedraw: the page again where it is", chr('x'), 1, false, 1, 0, 100},
    {"ordinary key without forceRedraw: one page back, no redraw", chr('x'), 0, false, 0, 0, 106},
    {"a digit with forceRedraw opens no page prompt", chr('7'), 1, false, 1, 0, 100},
    {"navigation key with forceRedraw keeps it", ext(scan::kPgDn), 1, false, 1, 1, 130},
    {"navigation key without forceRedraw", ext(scan::kDown), 0, false, 1, 0, 107},
    {"Home keeps forceRedraw", ext(scan::kHome), 1, false, 1, 1, 0},
    {"unassigned key with forceRedraw: the page again", ext(scan::kF4), 1, false, 1, 0, 100},
    {"unassigned key without forceRedraw: no redraw", ext(scan::kF4), 0, false, 0, 0, 100},
    {"0000h with forceRedraw, as after the help box", ext(0x00), 1, false, 1, 0, 100},
    {"a search keeps the request and forceRedraw", chr('r'), 1, false, 1, 1, 100},
    {"ESC quits and leaves the line counter", chr(pc::kEsc), 1, true, 1, 1, 130},
    {"a target of FFFFh becomes line 0", ext(scan::kF4), 0, false, 0, 0, 0, 0xFFFF},
};

TEST(KeyStep, RedrawProtocol) {
    for (const RedrawCase& way : kRedrawWays) {
        SCOPED_TRACE(way.name);
        Scenario scenario(numberedDocument(380));
        scenario.edge.feed(way.key);
        viewer::ViewState& view = scenario.viewer.view;
        view.pageTop = way.pageTop;
        // A drawing of the page at 100 would leave 124 here. That value would hide a mistake: one
        // page back from it is 100 again, the same as staying on the page.
        view.lineCounter = 130;
        view.redrawPending = 0;
        view.forceRedraw = way.forceBefore;
        bool quit = false;
        // The script holds a single key, so a step that opens a prompt runs out of input, and the
        // call then returns an ending instead of nothing.
        const auto ended = scenario.call([&](viewer::Viewer& v) { quit = v.keyStep(); });
        ASSERT_FALSE(ended.has_value()) << "the step waited for more input";
        EXPECT_EQ(quit, way.quits);
        EXPECT_EQ(view.redrawPending, way.redrawAfter);
        EXPECT_EQ(view.forceRedraw, way.forceAfter);
        EXPECT_EQ(view.lineCounter, way.lineCounterAfter);
    }
}

// The right button reads as ESC's extended code, without the high byte that a typed ESC carries,
// so quitting by it is a case of its own beside the ESC row of the table.
TEST(KeyStep, RightButtonQuits) {
    Scenario scenario(numberedDocument(380));
    scenario.edge.feed(click(pc::MouseButton::Right));
    // Set by hand because detectMouse, which fills it, is not called here; with no mouse present
    // the click would never be polled.
    scenario.viewer.screen.mousePresent = 1;
    scenario.viewer.view.lineCounter = 24;
    bool quit = false;
    ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { quit = v.keyStep(); }).has_value());
    EXPECT_TRUE(quit);
    EXPECT_EQ(scenario.viewer.view.lineCounter, 24);
}

// Each field starts with a value other than zero, so that both a missing reset and one too many
// show up. Only the highlight, the match position and searchStart are cleared.
TEST(KeyStep, EveryKeyWithoutSearchForgetsTheMatch) {
    Scenario scenario(numberedDocument(380));
    scenario.edge.feed(ext(scan::kPgDn));
    viewer::SearchState& search = scenario.viewer.search;
    search.highlightOn = 1;
    search.matchRow = 5;
    search.matchColumn = 7;
    search.searchStart = 30;
    search.searchLine = 35;
    search.searchEnd = 200;
    search.wrapAllowed = 1;
    search.matchScreenColumn = 14;
    ASSERT_FALSE(scenario.call([](viewer::Viewer& v) { v.keyStep(); }).has_value());
    EXPECT_EQ(search.highlightOn, 0);
    EXPECT_EQ(search.matchRow, 0);
    EXPECT_EQ(search.matchColumn, 0);
    EXPECT_EQ(search.searchStart, 0);
    // A repeat goes on from where the last search stopped.
    EXPECT_EQ(search.searchLine, 35);
    EXPECT_EQ(search.searchEnd, 200);
    EXPECT_EQ(search.wrapAllowed, 1);
    EXPECT_EQ(search.matchScreenColumn, 14);
}

TEST(KeyStep, UnassignedKeyDrawsNothing) {
    auto scenario = std::make_unique<Scenario>(numberedDocument(380));
    scenario->edge.feed(pgDn(2) + ext(scan::kF4));
    scenario->run();
    // The page at 48 stays on the screen, and the line counter is back at its
    // top: a drawing would have left it at 72.
    EXPECT_TRUE(showsTopLine(*scenario, 48));
    EXPECT_EQ(scenario->viewer.view.pageTop, 48);
    EXPECT_EQ(scenario->viewer.view.lineCounter, 48);
}

// Pause mode: the pages go through standard output, any key but ESC shows
// the next one, and a key after the last page ends the program.
struct PauseCase {
    const char* name;
    Script keys;
    bool showsLastPage;
    uint8_t cursorRow;  // (24, 34) after the quit path, (0, 0) after the pause end
    uint8_t cursorColumn;
};

// In the first run PgUp brings the second page, the motion of 40, being more than 10 mickeys,
// counts as a key and brings the third, and 'q' ends the program.
const std::vector<PauseCase> kPauseRuns = {
    {"PgUp, a mouse movement, then a key after the last page", kPgUp + motion(0, 40) + chr('q'),
     true, 0, 0},
    {"ESC on the first page", chr(pc::kEsc), false, 24, 34},
    {"ESC on the last page", chr(' ') + chr(' ') + chr(pc::kEsc), true, 24, 34},
};

TEST(PauseMode, PagesToTheEndAndStops) {
    for (const PauseCase& run : kPauseRuns) {
        SCOPED_TRACE(run.name);
        Scenario scenario(numberedDocument(50), {}, {"/p"});
        // With standard output not the console, the pages can be searched as plain bytes in
        // stdoutBytes.
        scenario.edge.consoleStdout = false;
        scenario.edge.feed(run.keys);
        const pc::ProgramEnded end = scenario.run();
        EXPECT_FALSE(end.byBreak) << "the program did not end by itself";
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(scenario.edge.stdoutBytes.find("Line 49") != std::string::npos,
                  run.showsLastPage);
        // A batch left over would mean that the program stopped before the last key of the script.
        EXPECT_EQ(scenario.edge.pendingBatches(), 0u);
        // Both ways out give exit code 0, so the cursor position is what tells them apart.
        const pc::CursorInfo cursor = scenario.machine.biosReadCursor(0);
        EXPECT_EQ(cursor.row, run.cursorRow);
        EXPECT_EQ(cursor.column, run.cursorColumn);
    }
}

// In pause mode no key is a command and no key a move of its own: each one,
// commands and PgUp included, shows the next page.
TEST(PauseMode, EveryKeyIsTheNextPage) {
    const Script keys[] = {ext(scan::kPgUp), ext(scan::kF1), chr('F'), chr('5'), ext(scan::kHome)};
    for (const Script& key : keys) {
        Scenario scenario(numberedDocument(380));
        scenario.viewer.mode.pauseMode = 1;
        scenario.edge.feed(key);
        // The state a drawing of the page at 24 leaves. The next page starts at 48, whereas PgUp
        // or Home taken as a move would put 0 in the line counter.
        scenario.viewer.view.pageTop = 24;
        scenario.viewer.view.lineCounter = 48;
        scenario.viewer.view.redrawPending = 0;
        ASSERT_FALSE(scenario.call([](viewer::Viewer& v) { v.keyStep(); }).has_value())
            << "the key opened something that waits for input";
        EXPECT_EQ(scenario.viewer.view.lineCounter, 48);
        EXPECT_EQ(scenario.viewer.view.redrawPending, 1);
    }
}

// The arithmetic itself, from a set state.
struct ClampCase {
    int16_t wanted;
    uint16_t allowed;
};

TEST(ClampTop, KeepsTheTopInsideTheDocument) {
    Scenario scenario(numberedDocument(380));
    scenario.viewer.view.pageTop = 120;
    const ClampCase cases[] = {
        {0, 0}, {-1, 0}, {-32768, 0}, {379, 379}, {380, 120}, {381, 120}, {32767, 120}, {200, 200},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(scenario.viewer.clampTop(c.wanted), c.allowed);
    }
}

// Page n starts at line (n - 1) x 24. Page 16 gives 360; page 17 would give 384, past the 380
// lines, and keeps the current top.
TEST(PageToTop, PagesOfTwentyFourLinesThatNeverWrap) {
    Scenario scenario(numberedDocument(380));
    scenario.viewer.view.pageTop = 120;
    const struct {
        uint16_t page;
        uint16_t top;
    } cases[] = {
        {1, 0},
        {2, 24},
        {16, 360},
        {0, 120},
        {17, 120},
        {999, 120},
        // 24 x 2731 is 65544: cut to 16 bits it would be line 8.
        {2732, 120},
        // 24 x 1366 is 32784, negative as a signed 16-bit number: not line 0.
        {1367, 120},
        {65535, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(scenario.viewer.pageToTop(c.page), c.top);
    }
}

}  // namespace
