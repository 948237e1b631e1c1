// The command keys: which key asks for a search, what each hands back, the
// find prompt, and the search state each request leaves.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "docimage/fixedtexts.h"
#include "support/keyscript.h"
#include "support/scenario.h"

namespace {

using namespace testing_support;
namespace scan = pc::scan;
namespace texts = docimage::texts;
using viewer::KeyCode;

constexpr uint8_t kStatusAttr = docimage::kComposedStatusAttr;
// Or-ing in a character gives the whole key word, so kOrdinary | '!' stays distinct from an
// extended code with the same low byte, whose high byte is zero.
constexpr KeyCode kOrdinary = viewer::kOrdinaryHigh
                              << 8;  // the high byte of a key from the keyboard
constexpr uint8_t kAltX = scan::kAltX;
constexpr KeyCode kRightButton = pc::kEsc;  // the right button reads as ESC's extended code

// One key and what the dispatcher must make of it. The rows for 'x' expect 'X' under either high
// byte, so folding has to keep the high byte. '`' (60h) and '{' (7Bh) sit just outside a-z and
// must come back unchanged.
struct DispatchCase {
    KeyCode key;
    bool searchRequested;
    KeyCode handedBack;  // looked at only when no search is asked for
};

// The keys that neither open a prompt nor wait for an answer.
const std::vector<DispatchCase> kDispatch = {
    {scan::kF8, true, 0},
    {scan::kF2, true, 0},
    {scan::kF3, true, 0},
    {kOrdinary | 'R', true, 0},
    {kOrdinary | 'r', true, 0},
    {kOrdinary | 'x', false, kOrdinary | 'X'},
    {0x0900 | 'x', false, 0x0900 | 'X'},
    {kOrdinary | 'a', false, kOrdinary | 'A'},
    {kOrdinary | 'z', false, kOrdinary | 'Z'},
    {kOrdinary | 'A', false, kOrdinary | 'A'},
    {kOrdinary | '`', false, kOrdinary | '`'},
    {kOrdinary | '{', false, kOrdinary | '{'},
    {kOrdinary | '1', false, kOrdinary | '1'},
    {kOrdinary | 0x1B, false, kOrdinary | 0x1B},
    // "!" and "#" share their low bytes with Alt-F and Alt-H.
    {kOrdinary | '!', false, kOrdinary | '!'},
    {kOrdinary | '#', false, kOrdinary | '#'},
    {scan::kF4, false, scan::kF4},
    {scan::kF10, false, scan::kF10},
    {kAltX, false, kAltX},
    {scan::kPgDn, false, scan::kPgDn},
    {scan::kPgUp, false, scan::kPgUp},
    {scan::kUp, false, scan::kUp},
    {scan::kDown, false, scan::kDown},
    {scan::kHome, false, scan::kHome},
    {scan::kEnd, false, scan::kEnd},
    {kRightButton, false, kRightButton},
    {0x0000, false, 0x0000},
};

// A new scenario for each key keeps the search and view state of one row from reaching the next.
TEST(CommandKeys, Dispatch) {
    for (const DispatchCase& c : kDispatch) {
        SCOPED_TRACE(testing::Message() << std::hex << c.key);
        Scenario scenario(numberedDocument(380));
        viewer::Viewer::CommandResult result{};
        // No script is fed, so a key that waited would find the input ended; that ends the
        // program, and call() then returns a value instead of nothing.
        ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { result = v.handleCommandKey(c.key); })
                         .has_value())
            << "the key waited for input";
        EXPECT_EQ(result.searchRequested, c.searchRequested);
        if (!c.searchRequested) {
            EXPECT_EQ(result.key, c.handedBack);
        }
    }
}

// In pause mode the dispatcher must pass every one of these keys through untouched. Even 'x' comes
// back in lower case, and keys that otherwise open a prompt or a box must not wait, as there is no
// input to answer them.
TEST(CommandKeys, NoneInPauseMode) {
    const KeyCode keys[] = {scan::kF1,       scan::kF2,       scan::kF3,       scan::kF7,
                            scan::kF8,       scan::kAltF,     scan::kAltH,     kOrdinary | 'F',
                            kOrdinary | 'f', kOrdinary | 'R', kOrdinary | 'r', kOrdinary | 'x'};
    for (const KeyCode key : keys) {
        SCOPED_TRACE(testing::Message() << std::hex << key);
        Scenario scenario(numberedDocument(380));
        scenario.viewer.mode.pauseMode = 1;
        // A top other than 0 makes a stray command visible: F3 here would move the view to 49.
        scenario.viewer.view.pageTop = 48;
        viewer::Viewer::CommandResult result{};
        ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { result = v.handleCommandKey(key); })
                         .has_value());
        EXPECT_FALSE(result.searchRequested);
        EXPECT_EQ(result.key, key);
        EXPECT_EQ(scenario.viewer.view.pageTop, 48);
        // F2 and F3 would set chapterSearch and store a pattern of one byte, so both zeros show
        // that no search was prepared.
        EXPECT_EQ(scenario.viewer.search.chapterSearch, 0);
        EXPECT_EQ(scenario.viewer.search.patternField.enteredLength, 0);
    }
}

// The commands that wait for a key hand back what they give.
struct AnswerCase {
    const char* name;
    KeyCode key;
    Script answer;
    KeyCode handedBack;
};

// The print question hands back its answer with bit 20h set: 'N' (4Eh) comes back as 'n' (6Eh),
// and ESC (1Bh) as 3Bh. That last value is no longer ESC, which is why the key step later redraws
// instead of ending the program.
const std::vector<AnswerCase> kAnswers = {
    {"the export question answered no", scan::kAltF, chr('n'), kOrdinary | 'n'},
    {"the print question answered N", scan::kAltH, chr('N'), kOrdinary | 'n'},
    {"the print question answered ESC", scan::kAltH, chr(pc::kEsc), kOrdinary | 0x3B},
    {"the help box", scan::kF1, ext(scan::kF1) + chr(pc::kEsc), 0x0000},
};

TEST(CommandKeys, CommandsThatWaitForAKey) {
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.name);
        Scenario scenario(numberedDocument(380));
        // The answer has to be queued before the call, because the command reads it before it
        // returns. A script too short for the command would end the program and fail the assertion
        // below.
        scenario.edge.feed(c.answer);
        viewer::Viewer::CommandResult result{};
        ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { result = v.handleCommandKey(c.key); })
                         .has_value());
        EXPECT_FALSE(result.searchRequested);
        EXPECT_EQ(result.key, c.handedBack);
        EXPECT_EQ(scenario.viewer.view.forceRedraw, 1);
    }
}

// The find prompt on a set state: what the entry leaves and what the
// dispatcher reports.
struct FindEntryCase {
    const char* name;
    KeyCode key;
    Script typedKeys;
    bool searchRequested;
    std::string pattern;
};

// Enter and ESC both close the entry without becoming part of it, so "Find String\r" leaves 11
// characters. The twelfth character closes it by itself, and that row therefore has no Enter. In
// "[@Z`]" only Z may change: '@' (40h) and '[' (5Bh) are the neighbours of A-Z.
const std::vector<FindEntryCase> kFindEntries = {
    {"F7: A-Z folded, every other byte where it was", scan::kF7, typed("Find String\r"), true,
     "find string"},
    {"'f' opens the same prompt", kOrdinary | 'f', typed("F1:Help\r"), true, "f1:help"},
    {"'F' too", kOrdinary | 'F', typed("[@Z`]\r"), true, "[@z`]"},
    {"ESC searches for what was typed", scan::kF7, typed("abc") + chr(pc::kEsc), true, "abc"},
    {"the twelfth character ends the entry", scan::kF7, typed("abcdefghijkl"), true,
     "abcdefghijkl"},
    {"an arrow key is not taken as a letter", scan::kF7, ext(scan::kUp) + typed("a\r"), true, "a"},
    {"Enter at once: no search and an empty pattern", scan::kF7, chr(pc::kCarriageReturn), false,
     ""},
};

TEST(FindPrompt, Entries) {
    for (const FindEntryCase& c : kFindEntries) {
        SCOPED_TRACE(c.name);
        Scenario scenario(numberedDocument(380));
        scenario.edge.feed(c.typedKeys);
        viewer::Viewer::CommandResult result{};
        ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { result = v.handleCommandKey(c.key); })
                         .has_value());
        EXPECT_EQ(result.searchRequested, c.searchRequested);
        if (!c.searchRequested) {
            // The blank with high byte 09h: an ordinary key that moves nothing.
            EXPECT_EQ(result.key, 0x0920);
        }
        const viewer::InputField& field = scenario.viewer.search.patternField;
        // The length is asserted first because the next check uses it to bound its read; bytes of
        // the field past enteredLength are not part of the pattern.
        ASSERT_EQ(field.enteredLength, c.pattern.size());
        EXPECT_EQ(std::string(field.chars.begin(), field.chars.begin() + field.enteredLength),
                  c.pattern);
        // The cursor shows only while the entry is open, so it must be hidden again however the
        // entry ended.
        EXPECT_FALSE(scenario.machine.screenView().cursorVisible);
    }
}

// Row 24 while the find entry is open (the input ends there).
TEST(FindPrompt, OnTheStatusRow) {
    // With no Enter in the script, the run stops inside the prompt and leaves it on the screen.
    // The prompt fills columns 34-39 and the entry starts at 40, so after "ab" the cursor stands
    // at 42. Columns 42-53 are blank, and the status text shows again from 54 up to its last
    // column, 78.
    const auto scenario = runScript(numberedDocument(380), ext(scan::kF7) + typed("ab"));
    const std::string row = scenario->screen().text(24);
    EXPECT_EQ(row.substr(22, 12), "F/R:Find/Rep");
    EXPECT_EQ(row.substr(34, 6), " Find:");
    EXPECT_EQ(row.substr(40, 2), "ab");
    EXPECT_EQ(row.substr(42, 12), std::string(12, ' '));
    EXPECT_EQ(row.substr(54, 25), std::string(texts::kStatusText.substr(54)));
    EXPECT_EQ(scenario->screen().attributes(24).substr(34, 20), std::string(20, kStatusAttr));
    const pc::ScreenView view = scenario->machine.screenView();
    EXPECT_TRUE(view.cursorVisible);
    EXPECT_EQ(view.cursorRow, 24);
    EXPECT_EQ(view.cursorColumn, 42);
}

// Built by hand instead of with runScript, since stdout must be redirected before the program
// starts. The exact match also shows that the page itself is not sent to handle 1.
TEST(FindPrompt, RedirectedOutputTakesThePromptAndTheEcho) {
    Scenario scenario(numberedDocument(380));
    scenario.edge.consoleStdout = false;
    scenario.edge.feed(ext(scan::kF7) + typed("ab"));
    scenario.run();
    EXPECT_EQ(scenario.edge.stdoutBytes, std::string(texts::kFindPrompt) + "ab");
    const pc::CursorInfo cursor = scenario.machine.biosReadCursor(0);
    EXPECT_EQ(cursor.row, 24);
    // On the console the two letters would have moved the cursor to 42; here they went to handle
    // 1, so it stays where the entry begins.
    EXPECT_EQ(cursor.column, 40);
}

// Enter alone asks for no search and hands back 0920h, which then goes through the key step. The
// prompt must be gone from the status row and the view unmoved.
TEST(FindPrompt, AnEmptyEntryMovesNothing) {
    const auto scenario =
        runScript(numberedDocument(380), ext(scan::kF7) + chr(pc::kCarriageReturn));
    EXPECT_EQ(scenario->screen().text(24).substr(0, 79), texts::kStatusText);
    EXPECT_TRUE(showsTopLine(*scenario, 0));
    EXPECT_EQ(scenario->viewer.view.pageTop, 0);
    // Taken as an ordinary non-digit key: the line counter one page back and
    // no drawing, which would have left it at 24.
    EXPECT_EQ(scenario->viewer.view.lineCounter, 0);
    EXPECT_EQ(scenario->edge.bells, 0);
}

// What each request leaves before the search runs. Fields that a request
// does not touch keep the values set before it.
constexpr uint16_t kLineBefore = 7777;
constexpr uint16_t kEndBefore = 8888;
constexpr uint16_t kStartBefore = 9999;
const std::string kPatternBefore = "zz";

// The state before one request and the state expected after it. In the optional fields an unset
// value means that the earlier one must survive, so kSame as the pattern expects "zz", while ""
// expects an emptied field.
struct RequestCase {
    const char* name;
    uint16_t pageTop;
    uint8_t matchRow;
    KeyCode key;
    Script typedKeys;
    std::optional<std::string> pattern;  // nullopt: untouched, as the rest
    std::optional<uint16_t> searchLine;
    std::optional<uint16_t> searchEnd;
    std::optional<uint16_t> searchStart;
    // False means that the flag keeps its earlier value, not that it is cleared.
    bool setsWrap;
    bool setsChapter;
    uint16_t pageTopAfter;
};

// For requests that read no key; one that did would meet the end of input and fail the test.
const Script kNoEntry;
constexpr auto kSame = std::nullopt;
// Built from a count because a literal "\0" would convert to an empty string, and the expected
// pattern is one byte long.
const std::string kChapterMark(1, '\0');

// Find starts at the top line itself, F3 on the line after it, and F2 on the line after the match:
// 144 + 18 + 1 = 163. When that passes the last line, as in 360 + 19 + 1 = 380, F2 starts at 0.
// The end is one past the last line, 379. The wrap flag is set only for a start above 0, since a
// search from 0 already covers every line. F2 and F3 also move the view to their start.
const std::vector<RequestCase> kRequests = {
    {"find at top 48", 48, 0, scan::kF7, typed("Find String\r"), "find string", 48, 380, 48, true,
     false, 48},
    {"find at top 0 leaves the wrap flag", 0, 0, scan::kF7, typed("abc\r"), "abc", 0, 380, 0, false,
     false, 0},
    {"find, empty entry", 48, 0, scan::kF7, chr(pc::kCarriageReturn), "", kSame, kSame, kSame,
     false, false, 48},
    {"repeat", 48, 3, kOrdinary | 'r', kNoEntry, kSame, kSame, kSame, kSame, false, false, 48},
    {"F2, nothing highlighted, top 0", 0, 0, scan::kF2, kNoEntry, kChapterMark, 1, 380, 1, true,
     true, 1},
    {"F2 with the match on row 18 of the page at 144", 144, 18, scan::kF2, kNoEntry, kChapterMark,
     163, 380, 163, true, true, 163},
    {"F2 with the match on the last line", 360, 19, scan::kF2, kNoEntry, kChapterMark, 0, 380, 0,
     false, true, 0},
    {"F2 with the top on the last line", 379, 0, scan::kF2, kNoEntry, kChapterMark, 0, 380, 0,
     false, true, 0},
    {"F3", 48, 0, scan::kF3, kNoEntry, "\xFF", 49, 380, 49, true, true, 49},
};

TEST(SearchSetUp, StateEachRequestLeaves) {
    for (const RequestCase& c : kRequests) {
        // Both earlier values are needed: from 1, setting the flag looks the same as leaving it,
        // and from 0, clearing it does.
        const uint8_t wrapFlags[] = {0, 1};
        for (const uint8_t wrapBefore : wrapFlags) {
            SCOPED_TRACE(testing::Message() << c.name << ", wrap flag " << int{wrapBefore});
            Scenario scenario(numberedDocument(380));
            scenario.edge.feed(c.typedKeys);
            viewer::SearchState& search = scenario.viewer.search;
            scenario.viewer.view.pageTop = c.pageTop;
            search.matchRow = c.matchRow;
            // These values differ from one another and lie above the 380 lines of the document, so
            // an untouched field cannot pass for a computed one, nor one field for another.
            search.searchLine = kLineBefore;
            search.searchEnd = kEndBefore;
            search.searchStart = kStartBefore;
            search.wrapAllowed = wrapBefore;
            search.patternField.enteredLength = 2;
            search.patternField.chars[0] = 'z';
            search.patternField.chars[1] = 'z';
            // The result is dropped here; what counts is the state left behind, which search still
            // refers to after the call.
            ASSERT_FALSE(
                scenario.call([&](viewer::Viewer& v) { v.handleCommandKey(c.key); }).has_value());

            const std::string pattern = c.pattern.value_or(kPatternBefore);
            ASSERT_EQ(search.patternField.enteredLength, pattern.size());
            EXPECT_EQ(std::string(search.patternField.chars.begin(),
                                  search.patternField.chars.begin() + pattern.size()),
                      pattern);
            EXPECT_EQ(search.searchLine, c.searchLine.value_or(kLineBefore));
            EXPECT_EQ(search.searchEnd, c.searchEnd.value_or(kEndBefore));
            EXPECT_EQ(search.searchStart, c.searchStart.value_or(kStartBefore));
            EXPECT_EQ(search.wrapAllowed, c.setsWrap ? 1 : wrapBefore);
            EXPECT_EQ(search.chapterSearch, c.setsChapter ? 1 : 0);
            EXPECT_EQ(scenario.viewer.view.pageTop, c.pageTopAfter);
        }
    }
}

// The stored text has twelve characters and an entry length of 9, so the entry ends after the
// blank and "QRS" lies beyond it. Inside the entry only A and Z may change, while their neighbours
// '@' and '[' stay; outside it, even capitals must stay.
TEST(LowerPattern, FoldsOnlyCapitalsWithinTheEntry) {
    Scenario scenario(numberedDocument(30));
    viewer::InputField& field = scenario.viewer.search.patternField;
    const std::string stored = "@AZ[`az{ QRS";
    std::copy(stored.begin(), stored.end(), field.chars.begin());
    field.enteredLength = 9;
    scenario.viewer.lowerPattern();
    // The whole field is compared, not just the entry, so that a fold running past enteredLength
    // would show.
    EXPECT_EQ(std::string(field.chars.begin(), field.chars.end()), "@az[`az{ QRS");
    EXPECT_EQ(field.enteredLength, 9);
}

// The value a command hands back goes on through the key step like a key.
struct HandedOnCase {
    const char* name;
    Script keys;
    uint16_t top;
    uint8_t forceRedraw;
    // False when the run stops only because the script is used up.
    bool programEndsItself;
};

// PgDn given as the answer moves the top from 0 to 24 but leaves forceRedraw at 1; the 'x' after
// it draws and clears the flag. ESC differs between the two questions: from the export question it
// reaches the key step as ESC and ends the program, from the print question it arrives altered and
// only redraws.
const std::vector<HandedOnCase> kHandedOn = {
    {"PgDn at the export question moves the view and keeps forceRedraw",
     ext(scan::kAltF) + ext(scan::kPgDn), 24, 1, false},
    {"the next ordinary key only redraws", ext(scan::kAltF) + ext(scan::kPgDn) + chr('x'), 24, 0,
     false},
    {"ESC at the export question ends the program", ext(scan::kAltF) + chr(pc::kEsc), 0, 1, true},
    {"ESC at the print question only redraws", ext(scan::kAltH) + chr(pc::kEsc), 0, 0, false},
};

// Runs the whole program instead of the dispatcher alone, so the value handed back passes through
// the key step as it does in use.
TEST(CommandKeys, WhatTheKeyStepMakesOfTheAnswer) {
    for (const HandedOnCase& c : kHandedOn) {
        SCOPED_TRACE(c.name);
        Scenario scenario(numberedDocument(380));
        scenario.edge.feed(c.keys);
        const pc::ProgramEnded end = scenario.run();
        // The end of the input is reported as a break, which tells it apart from a program that
        // ended on its own key.
        EXPECT_EQ(!end.byBreak, c.programEndsItself);
        EXPECT_EQ(scenario.viewer.view.pageTop, c.top);
        EXPECT_EQ(scenario.viewer.view.forceRedraw, c.forceRedraw);
        // A run cut off by the end of its input leaves the page on the screen, so row 0 can be
        // checked against the top.
        if (!c.programEndsItself) {
            EXPECT_TRUE(showsTopLine(scenario, c.top));
        }
    }
}

}  // namespace
