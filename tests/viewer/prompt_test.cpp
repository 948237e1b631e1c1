// The page prompt, the other ordinary keys and the line editor.
#include <gtest/gtest.h>

#include <memory>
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

constexpr uint8_t kStatusAttr = docimage::kComposedStatusAttr;
constexpr uint8_t kAltN = pc::scan::kAltN;  // an extended key whose scan code reads as '1'

// Whole runs on 380 lines from the page at 96 (page 5), where the line
// counter is 120.
struct PageEntryCase {
    // One run: the keys are played from the page at 96, and top and lineCounter are what the view
    // holds when the script runs out.
    const char* name;
    Script keys;
    // Read together, the two numbers tell a redraw from a cancelled entry. A draw leaves the
    // counter 24 past the top, as in 96 and 120, while a cancelled entry steps the counter back
    // without drawing, which leaves 96 and 96.
    uint16_t top;
    uint16_t lineCounter;
};

// The leading '5' only opens the prompt and is not part of the number. Page n starts at line (n -
// 1) * 24, so 12 gives 264, and drawing 24 lines moves the counter to 288. An empty entry falls
// back to the current top, 96. If the scan code of kAltN leaked into the field, that case would
// end on page 1, with 0 and 24.
const std::vector<PageEntryCase> kPageEntries = {
    {"a digit, then Enter: the page is drawn again where it is",
     chr('5') + chr(pc::kCarriageReturn), 96, 120},
    {"a digit, then 1, 2, Enter: page 12", chr('5') + typed("12") + chr(pc::kCarriageReturn), 264,
     288},
    {"a digit, then 0, 0, 7: the third digit ends the entry", chr('5') + typed("007"), 144, 168},
    {"a digit, then 1, backspace, 3, Enter: page 3",
     chr('5') + chr('1') + chr(pc::kBackspace) + chr('3') + chr(pc::kCarriageReturn), 48, 72},
    {"backspace first takes nothing away",
     chr('5') + chr(pc::kBackspace) + chr('2') + chr(pc::kCarriageReturn), 24, 48},
    {"letters, blanks, punctuation and bytes from 80h up are ignored",
     chr('5') + typed("a /:") + chr(0x80) + chr(0xB0) + chr(0xFF) + chr('2') +
         chr(pc::kCarriageReturn),
     24, 48},
    {"an extended key is dropped whole, its scan code too",
     chr('5') + ext(kAltN) + chr(pc::kCarriageReturn), 96, 120},
    {"ESC cancels: one page back and no redraw", chr('5') + chr(pc::kEsc), 96, 96},
    {"ESC after digits cancels too", chr('5') + typed("12") + chr(pc::kEsc), 96, 96},
    {"a letter: one page back and no redraw", chr('x'), 96, 96},
    {"'/' opens no prompt", chr('/'), 96, 96},
    {"':' opens no prompt", chr(':'), 96, 96},
    {"a byte from 80h up opens no prompt", chr(0x81), 96, 96},
};

TEST(PagePrompt, EntriesAndTheirPageTops) {
    for (const PageEntryCase& entry : kPageEntries) {
        SCOPED_TRACE(entry.name);
        // Some of these scripts end without a quitting key, so the run stops when the input is
        // used up and the view can be examined as the last key left it.
        const auto scenario = runScript(numberedDocument(380), toTop(96) + entry.keys);
        EXPECT_EQ(scenario->viewer.view.pageTop, entry.top);
        EXPECT_EQ(scenario->viewer.view.lineCounter, entry.lineCounter);
        // Whatever way the entry ended, the status text is back.
        EXPECT_EQ(scenario->screen().text(24).substr(0, 79), texts::kStatusText);
        EXPECT_FALSE(scenario->machine.screenView().cursorVisible);
    }
}

// Drawing the first page leaves the counter at 24, so the step back gives 24 - 24 = 0, the lowest
// value it can take.
TEST(PagePrompt, EscapeOnTheFirstPageGoesToLineZero) {
    const auto scenario = runScript(numberedDocument(380), chr('5') + chr(pc::kEsc));
    EXPECT_EQ(scenario->viewer.view.lineCounter, 0);
    EXPECT_EQ(scenario->viewer.view.pageTop, 0);
}

// What row 24 shows while the entry is still open (the input ends there).
struct PromptScreenCase {
    const char* name;
    Script keys;
    // Eleven cells: a blank, "Page:", a blank, then room from column 51 for three digits and one
    // closing blank.
    std::string columns44to54;
    // The cursor stands at 51 plus the number of digits held, so 53 after "12".
    uint8_t cursorColumn;
};

// None of these scripts completes its entry, neither with Enter, ESC nor a third digit, because
// any of them would bring the status text back and leave no prompt to look at.
const std::vector<PromptScreenCase> kPromptScreens = {
    {"the prompt, the cursor where the first digit goes", chr('5'), " Page:     ", 51},
    {"two digits typed", chr('5') + typed("12"), " Page: 12  ", 53},
    {"backspace wipes the last digit", chr('5') + chr('1') + chr(pc::kBackspace),
     " Page:     ", 51},
    {"backspace first moves nothing", chr('5') + chr(pc::kBackspace), " Page:     ", 51},
    {"a backspace, then the digit in its place",
     chr('5') + chr('1') + chr(pc::kBackspace) + chr('3'), " Page: 3   ", 52},
    {"refused bytes are not echoed", chr('5') + chr('a') + chr(0x80) + chr(' '), " Page:     ", 51},
};

TEST(PagePrompt, RowTwentyFourDuringTheEntry) {
    const std::string status(texts::kStatusText);
    for (const PromptScreenCase& screen : kPromptScreens) {
        SCOPED_TRACE(screen.name);
        const auto scenario = runScript(numberedDocument(380), screen.keys);
        const std::string row = scenario->screen().text(24);
        EXPECT_EQ(row.substr(44, 11), screen.columns44to54);
        // The prompt covers just columns 44 to 54. The status text on both sides of it has to
        // stay, so the row is compared in three pieces.
        EXPECT_EQ(row.substr(0, 44), status.substr(0, 44));
        EXPECT_EQ(row.substr(55, 24), status.substr(55, 24));
        EXPECT_EQ(scenario->screen().attributes(24).substr(44, 11), std::string(11, kStatusAttr));
        // The hardware cursor is hidden while pages are shown and has to be visible during the
        // entry; the page entry test above checks that it is hidden again afterwards.
        const pc::ScreenView view = scenario->machine.screenView();
        EXPECT_TRUE(view.cursorVisible);
        EXPECT_EQ(view.cursorRow, 24);
        EXPECT_EQ(view.cursorColumn, screen.cursorColumn);
    }
}

// ESC does not clear the field. The opening '5' is not stored either, so the first slot holds '1',
// the first digit typed at the prompt.
TEST(PagePrompt, TheFieldKeepsTheDigitsOfTheLastEntry) {
    const auto scenario = runScript(numberedDocument(380), chr('5') + typed("12") + chr(pc::kEsc));
    const viewer::InputField& field = scenario->viewer.pageField;
    EXPECT_EQ(field.enteredLength, 2);
    EXPECT_EQ(field.chars[0], '1');
    EXPECT_EQ(field.chars[1], '2');
}

// An ordinary key that opens no prompt, from a set line counter.
TEST(CharKey, OnePageBackNotBelowZero) {
    // The step is 24 lines and stops at zero: 300 gives 276, and 10 gives 0 where plain 16-bit
    // subtraction would wrap round to 65522.
    const struct {
        uint16_t lineCounter;
        uint16_t after;
    } cases[] = {{300, 276}, {24, 0}, {10, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineCounter);
        Scenario scenario(numberedDocument(380));
        scenario.viewer.view.lineCounter = c.lineCounter;
        scenario.viewer.view.redrawPending = 0;
        // A start value that no case expects, so the comparison below cannot pass unless the
        // handler's result was really stored.
        uint16_t handedBack = 0xBEEF;
        // call() hands back a value only if the program ended inside the lambda, so an empty
        // result means that the handler returned normally.
        ASSERT_FALSE(scenario.call([&](viewer::Viewer& v) { handedBack = v.handleCharKey('x'); })
                         .has_value());
        EXPECT_EQ(handedBack, c.after);
        EXPECT_EQ(scenario.viewer.view.lineCounter, c.after);
        EXPECT_EQ(scenario.viewer.view.redrawPending, 0);
    }
}

// With 380 lines the last page is 16, at 15 * 24 = 360. Page 17 would start at 384, past the end,
// so it gives the current top, as an empty entry and 999 do. Leading zeros change nothing: 007 is
// page 7, at 144.
TEST(ParsePageNumber, DigitsByTheirPlaceValues) {
    const struct {
        std::string digits;
        uint16_t top;
    } cases[] = {
        {"", 120}, {"1", 0}, {"007", 144}, {"12", 264}, {"016", 360}, {"017", 120}, {"999", 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        Scenario scenario(numberedDocument(380));
        // This is the fallback for entries that name no page. None of the valid entries in the
        // table leads to 120, so the two outcomes cannot be confused.
        scenario.viewer.view.pageTop = 120;
        viewer::InputField& field = scenario.viewer.pageField;
        // With "1" entered, reading on into the stale slots would give 199, which is out of range,
        // and the result would be 120 instead of 0.
        field.chars = {'9', '9', '9'};  // slots past the entry are never read
        field.enteredLength = static_cast<uint8_t>(c.digits.size());
        std::copy(c.digits.begin(), c.digits.end(), field.chars.begin());
        EXPECT_EQ(scenario.viewer.parsePageNumber(), c.top);
    }
}

// The editor on the find field, which takes 20h to 7Fh.
struct EditCase {
    const char* name;
    Script keys;
    // The characters the field must hold at the end, whether the entry was accepted or cancelled.
    std::string entered;
    // The editor's return value: true after ESC, false after Enter or when the field is full.
    bool cancelled;
};

// In "\x7F A" the blank both belongs to the expected text and ends the hex escape. The '\r' inside
// typed() is the Enter key. The last case has no Enter, because filling the twelfth slot is enough
// to finish.
const std::vector<EditCase> kPatternEdits = {
    {"control bytes and bytes from 80h up are refused; 7Fh and the blank are taken",
     chr(0x1F) + chr(0x80) + chr(0xFF) + chr(0x7F) + chr(' ') + chr('A') + chr(pc::kCarriageReturn),
     "\x7F A", false},
    {"ESC cancels and keeps what was typed", typed("abc") + chr(pc::kEsc), "abc", true},
    {"Enter at once: an empty entry", chr(pc::kCarriageReturn), "", false},
    {"ESC at once: an empty entry", chr(pc::kEsc), "", true},
    {"backspace gives up the last character", typed("ab") + chr(pc::kBackspace) + typed("c\r"),
     "ac", false},
    {"backspace with nothing taken does nothing",
     chr(pc::kBackspace) + chr(pc::kBackspace) + typed("x\r"), "x", false},
    {"an arrow key never enters its scan code", ext(scan::kUp) + typed("a\r"), "a", false},
    {"the twelfth character ends the entry", typed("abcdefghijkl"), "abcdefghijkl", false},
};

TEST(EditField, EntriesOnThePatternField) {
    for (const EditCase& edit : kPatternEdits) {
        SCOPED_TRACE(edit.name);
        Scenario scenario(numberedDocument(30));
        scenario.edge.feed(edit.keys + typed("m"));  // one key more, never read
        viewer::InputField& field = scenario.viewer.search.patternField;
        // A stale length from an earlier entry. The cases that expect an empty field pass only if
        // the editor starts again from zero.
        field.enteredLength = 9;
        bool cancelled = false;
        ASSERT_FALSE(
            scenario.call([&](viewer::Viewer& v) { cancelled = v.editField(field); }).has_value());
        EXPECT_EQ(cancelled, edit.cancelled);
        // This has to hold before the next check, which uses the length to build a string from the
        // slots.
        ASSERT_EQ(field.enteredLength, edit.entered.size());
        EXPECT_EQ(std::string(field.chars.begin(), field.chars.begin() + field.enteredLength),
                  edit.entered);
        // Only the extra 'm' may be left, which shows that the editor stopped reading at the key
        // that ended the entry.
        EXPECT_EQ(scenario.edge.pendingBatches(), 1u);
    }
}

// The echo goes out at the cursor; backspace steps back, not left of
// column 0, and blanks that cell in its own attribute.
TEST(EditField, BackspaceWipesTheLastEcho) {
    const struct {
        const char* name;
        uint8_t row;
        uint8_t column;
        // Where the cursor stands after the backspace, and so the cell that is blanked. From 3,10
        // the keys "ab" fill columns 10 and 11, and the backspace returns to 11. From 3,79 the
        // single 'b' wraps the cursor to 4,0, and the backspace has nowhere further left to go.
        uint8_t blankedRow;
        uint8_t blankedColumn;
    } cases[] = {
        {"in the middle of a row", 3, 10, 3, 11},
        {"at column 0, after the echo wrapped to the next row", 3, 79, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario(numberedDocument(30));
        pc::Machine& machine = scenario.machine;
        machine.biosSetCursorPosition(0, c.blankedRow, c.blankedColumn);
        // Plants a visible character with a known attribute in the cell to be blanked. In the
        // wrapped case no echo lands there, so only the backspace can remove the 'Z'.
        machine.biosWriteCharAttr(0, 'Z', kStatusAttr, 1);
        // Moved last, because planting the 'Z' needed the cursor elsewhere and the echo starts
        // wherever the cursor stands.
        machine.biosSetCursorPosition(0, c.row, c.column);
        scenario.edge.feed(typed(c.column == 79 ? "b" : "ab") + chr(pc::kBackspace) +
                           chr(pc::kCarriageReturn));
        ASSERT_FALSE(scenario.call([](viewer::Viewer& v) { v.editField(v.search.patternField); })
                         .has_value());
        const ScreenReader screen = scenario.screen();
        EXPECT_EQ(screen.character(c.blankedRow, c.blankedColumn), ' ');
        EXPECT_EQ(screen.attribute(c.blankedRow, c.blankedColumn), kStatusAttr);
        // The echo in the start cell survives. In the wrapped case this means that 'b' is still
        // visible at column 79 although the field has already given it up, as the length of 0
        // below shows.
        EXPECT_EQ(screen.character(c.row, c.column), c.column == 79 ? 'b' : 'a');
        const pc::CursorInfo cursor = machine.biosReadCursor(0);
        EXPECT_EQ(cursor.row, c.blankedRow);
        EXPECT_EQ(cursor.column, c.blankedColumn);
        EXPECT_EQ(scenario.viewer.search.patternField.enteredLength, c.column == 79 ? 0 : 1);
    }
}

}  // namespace
