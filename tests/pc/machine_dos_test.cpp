// The emulated PC's DOS side: console output, keyboard input with DOS's break
// rules, the printer, files and the program's end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "support/files.h"
#include "support/machinerig.h"
#include "support/slowreader.h"

namespace {

using pc::DosResult;
using pc::ProgramEnded;
using namespace testing_support;

// A whole row of spaces, compared with screen().text(row) where a test shows that nothing was
// written to that row or that scrolling cleared it.
const std::string kBlankRow(pc::kColumns, ' ');

// Checks an ending as endingOf returns it: empty when the call came back, else how the program
// ended. The ASSERT guards the two reads through end, but it leaves only this helper, so the
// calling test goes on after a failure.
void expectBreak(const std::optional<ProgramEnded>& end) {
    ASSERT_TRUE(end.has_value()) << "the program went on";
    EXPECT_TRUE(end->byBreak);
    EXPECT_EQ(end->exitCode, 0);
}

// ---------------------------------------------------------------------------
// Console output

TEST(ConsoleOutput, CharactersKeepTheirCellsAttributesAndMoveTheCursor) {
    MachineRig rig;
    rig.setCell(3, 10, '.', 0x1E);
    rig.setCell(3, 11, '.', 0x4F);
    rig.machine.biosSetCursorPosition(0, 3, 10);
    const DosResult written = rig.write(1, "ab");
    rig.machine.dosCharOut('c');
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, 2);
    EXPECT_EQ(rig.screen().text(3, 10, 13), "abc");
    // Columns 10 and 11 still show the attributes set above, so output replaces only the
    // character. The test did not set column 12, which shows 0x07.
    EXPECT_EQ(rig.screen().attributes(3, 10, 13), "\x1E\x4F\x07");
    EXPECT_EQ(rig.cursor(), std::make_pair(3, 13));
}

// One run of console output and what it leaves behind. bytes and rowText are std::string because a
// case may hold a zero byte, which needs the constructor that takes a length; rowText must be
// exactly 8 characters to match the text read back.
struct ControlCase {
    const char* name;
    int row, column;  // where the output starts
    std::string bytes;
    int endRow, endColumn;
    std::string rowText;  // the start row's first 8 columns afterwards
};

class ConsoleControl : public testing::TestWithParam<ControlCase> {};

TEST_P(ConsoleControl, ControlBytesMoveTheCursorAndWriteNothing) {
    const ControlCase& c = GetParam();
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, static_cast<uint8_t>(c.row),
                                      static_cast<uint8_t>(c.column));
    // The bytes go out in one write, so a case also shows that control bytes and glyphs mix within
    // a single call.
    rig.write(1, c.bytes);
    EXPECT_EQ(rig.cursor(), std::make_pair(c.endRow, c.endColumn));
    EXPECT_EQ(rig.screen().text(c.row, 0, 8), c.rowText);
}

// Two cases traced: "ab\rX" from column 5 puts a and b in 5 and 6, returns to column 0, writes X
// there and ends in column 1. "abc\b\bX" reaches column 3, steps back to 1 and writes X over b, so
// c stays and the cursor ends in column 2. A line feed alone goes down a row and keeps the column,
// so "ab\ncd" ends at 5 + 4 = 9.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ConsoleControl,
    testing::Values(ControlCase{"CarriageReturn", 2, 5, "ab\rX", 2, 1, "X    ab "},
                    ControlCase{"LineFeedKeepsTheColumn", 2, 5, "ab\ncd", 3, 9, "     ab "},
                    ControlCase{"CrLf", 2, 0, "abc\r\n", 3, 0, "abc     "},
                    ControlCase{"BackspaceThenOverwrite", 2, 0, "abc\b\bX", 2, 2, "aXc     "},
                    ControlCase{"BackspaceStopsAtColumn0", 2, 1, "\b\b\bZ", 2, 1, "Z       "},
                    ControlCase{"BellWritesNothing", 2, 0, "a\ab", 2, 2, "ab      "},
                    ControlCase{"NulIsAGlyph", 2, 0, std::string("a\0b", 3), 2, 3,
                                std::string("a\0b     ", 8)}),
    [](const testing::TestParamInfo<ControlCase>& tested) {
        // The returned text becomes part of the test's name, so each name must be unique within
        // the suite and made only of characters that googletest accepts there.
        return std::string(tested.param.name);
    });

TEST(ConsoleOutput, NulAndEveryOtherByteIsAGlyph) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 0, 0);
    for (int b : {0x00, 0x01, 0x1B, 0x7F, 0xB3, 0xFF}) {
        rig.machine.dosCharOut(static_cast<uint8_t>(b));
    }
    // The length of 6 is needed because the first byte is zero; without it the expected string
    // would be empty.
    EXPECT_EQ(rig.screen().text(0, 0, 6), std::string("\x00\x01\x1B\x7F\xB3\xFF", 6));
    EXPECT_EQ(rig.cursor(), std::make_pair(0, 6));
}

TEST(ConsoleOutput, TheBellRingsTheEdge) {
    MachineRig rig;
    rig.machine.dosCharOut(0x07);
    rig.write(1, "\a\a");
    // One ring comes from the single character call and two from the write, so both ways of output
    // reach the same counter.
    EXPECT_EQ(rig.edge.bells, 3);
}

TEST(ConsoleOutput, Column79WrapsToTheNextRow) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 5, 78);
    rig.write(1, "xyz");
    // From column 78, x and y fill columns 78 and 79, then z lands in column 0 of row 6 and leaves
    // the cursor in column 1. text(5, 78) without an end reads to the end of the row.
    EXPECT_EQ(rig.screen().text(5, 78), "xy");
    EXPECT_EQ(rig.screen().text(6, 0, 2), "z ");
    EXPECT_EQ(rig.cursor(), std::make_pair(6, 1));
}

// Rows 0 to 24 hold their row number as text and attribute.
void numberRows(MachineRig& rig) {
    // Row 0 becomes 'a' with attribute 0x10 and row 24 becomes 'y' with 0x28, so after a scroll
    // each row still tells where it came from.
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kColumns; ++c) {
            rig.setCell(r, c, static_cast<uint8_t>('a' + r), static_cast<uint8_t>(0x10 + r));
        }
    }
}

TEST(ConsoleOutput, LineFeedOnTheBottomRowScrollsTheScreenUp) {
    MachineRig rig;
    numberRows(rig);
    // The cursor's cell keeps the row's character but gets an attribute of its own. That tells the
    // fill attribute of the new row (0x5C) apart from the one the rest of row 24 has (0x28).
    rig.setCell(24, 3, 'y', 0x5C);
    rig.machine.biosSetCursorPosition(0, 24, 3);
    rig.write(1, "\n");
    for (int r = 0; r < 24; ++r) {
        // Row r must now hold what row r + 1 held, so row 0 shows 'b'. The ASSERT stops at the
        // first wrong row instead of reporting all 24.
        ASSERT_EQ(rig.screen().text(r), std::string(pc::kColumns, static_cast<char>('b' + r))) << r;
    }
    EXPECT_EQ(rig.screen().text(24), kBlankRow);
    // The new row takes the attribute of the cell the cursor was on.
    EXPECT_EQ(rig.screen().attributes(24), std::string(pc::kColumns, '\x5C'));
    // The old bottom row is now row 23. Only columns 0 to 2 are read, because column 3 carries the
    // 0x5C set above.
    EXPECT_EQ(rig.screen().attributes(23, 0, 3), std::string(3, static_cast<char>(0x10 + 24)));
    EXPECT_EQ(rig.cursor(), std::make_pair(24, 3));
    // Below the screen nothing moved.
    EXPECT_EQ(rig.screen().character(25, 0), ' ');
}

TEST(ConsoleOutput, WrappingOffTheBottomRightCellScrolls) {
    MachineRig rig;
    numberRows(rig);
    rig.machine.biosSetCursorPosition(0, 24, 79);
    rig.write(1, "!");
    // The character is written at row 24 first and the scroll follows, so it is found one row
    // higher, while the cursor stays on row 24 in column 0.
    EXPECT_EQ(rig.screen().text(23, 79), "!");
    EXPECT_EQ(rig.screen().text(24), kBlankRow);
    EXPECT_EQ(rig.screen().text(0, 0, 1), "b");
    EXPECT_EQ(rig.cursor(), std::make_pair(24, 0));
}

TEST(ConsoleOutput, UntilTheScreenIsTakenItAlsoGoesToTheShellsCursor) {
    pc::DisplayConfig config;
    // Output starts on the row that the configuration names, so the text lands in row 10 of the
    // emulated screen while the same bytes also go out in line mode.
    config.cursorRow = 10;
    MachineRig rig(config);
    rig.write(1, "Usage\r\n");
    rig.machine.dosCharOut('?');
    EXPECT_EQ(rig.edge.lineModeBytes, "Usage\r\n?");
    EXPECT_EQ(rig.screen().text(10, 0, 5), "Usage");
    EXPECT_EQ(rig.screen().text(11, 0, 1), "?");

    // Placing the cursor is what takes the screen here: from this call on, lineModeBytes must not
    // grow, and output reaches the screen cells only.
    rig.machine.biosSetCursorPosition(0, 0, 0);
    rig.write(1, "page");
    rig.machine.dosCharOut('!');
    EXPECT_EQ(rig.edge.lineModeBytes, "Usage\r\n?");
    EXPECT_EQ(rig.screen().text(0, 0, 5), "page!");
}

TEST(ConsoleOutput, RedirectedStandardOutputGetsTheBytesUnchanged) {
    MachineRig rig;
    rig.edge.consoleStdout = false;
    rig.machine.biosSetCursorPosition(0, 4, 4);
    // Ten bytes, counted explicitly because of the zero among them. They include each control byte
    // the console would act on, so a conversion or a bell on the redirected path would show.
    const std::string bytes("L1\tx\r\n\a\b\0\xFF", 10);
    const DosResult written = rig.write(1, bytes);
    rig.machine.dosCharOut(0x07);
    rig.machine.dosCharOut('\n');
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, bytes.size());
    EXPECT_EQ(rig.edge.stdoutBytes, bytes + "\a\n");
    // Redirected output leaves the emulated screen alone: the bell is passed on as a byte instead
    // of ringing, and neither the cursor nor row 4 changes.
    EXPECT_EQ(rig.edge.bells, 0);
    EXPECT_EQ(rig.edge.lineModeBytes, "");
    EXPECT_EQ(rig.cursor(), std::make_pair(4, 4));
    EXPECT_EQ(rig.screen().text(4), kBlankRow);
}

TEST(ConsoleOutput, ARedirectedWriteFailureIsReported) {
    MachineRig rig;
    rig.edge.consoleStdout = false;
    rig.edge.stdoutFails = true;
    const DosResult written = rig.write(1, "text");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
}

// ---------------------------------------------------------------------------
// Keyboard

TEST(Keyboard, DirectInputWaitsPresentingTheScreenAndGivesBytesInOrder) {
    MachineRig rig;
    // Each part joined by + is one batch, and one pump takes one batch. The first call therefore
    // pumps twice, for the idle batch and for 'a', each time with -1, which waits without a limit.
    rig.edge.feed(idle() + chr('a') + ext(0x48));
    EXPECT_EQ(rig.machine.dosDirectInput(), 'a');
    EXPECT_EQ(rig.edge.pumps, 2);
    EXPECT_EQ(rig.edge.pumpWaits, (std::vector<int>{-1, -1}));
    EXPECT_GE(rig.edge.presents, 1);
    // The third pump brings the extended key as two bytes, 00h and then 48h. The second is already
    // waiting for the next call, so the count of pumps stays at 3.
    EXPECT_EQ(rig.machine.dosDirectInput(), 0x00);
    EXPECT_EQ(rig.machine.dosDirectInput(), 0x48);
    EXPECT_EQ(rig.edge.pumps, 3);
}

// The program works between the two calls (it writes to the screen), so
// neither is one of a program that only waits.
TEST(Keyboard, StatusAnswersWithoutTakingTheKeyAndWaitsBrieflyWhenNone) {
    pc::DisplayConfig config;
    config.statusWaitMs = 25;
    MachineRig rig(config);
    rig.edge.feed(idle() + chr('q'));
    EXPECT_EQ(rig.machine.dosInputStatus(), 0x00);
    // Without this write the second status call would count as coming from a program that only
    // waits, and its wait would be -1 instead of 25.
    rig.setCell(0, 0, 'x', 0x07);
    EXPECT_EQ(rig.machine.dosInputStatus(), 0xFF);
    EXPECT_EQ(rig.machine.dosInputStatus(), 0xFF);
    // Three status calls but two waits: the third finds 'q' already waiting and answers without
    // pumping.
    EXPECT_EQ(rig.edge.pumpWaits, (std::vector<int>{25, 25}));
    EXPECT_EQ(rig.machine.dosDirectInput(), 'q');
}

// Between two status calls that find no key the program does one thing; when
// it only polled, nothing of the machine can change before input comes, so
// the second call waits for input (-1); anything else the program does, or
// input that came, keeps the short wait.
struct BetweenStatusCalls {
    const char* name;
    std::function<void(MachineRig&)> act;
    bool onlyPolled;
};

class StatusAfter : public testing::TestWithParam<BetweenStatusCalls> {};

TEST_P(StatusAfter, OnlyPollingMakesTheNextStatusCallWaitForInput) {
    const BetweenStatusCalls& c = GetParam();
    pc::DisplayConfig config;
    config.statusWaitMs = 25;
    MachineRig rig(config);
    // Two idle batches let the first two status calls both come back without a key; the third call
    // then gets 'q', which ends the script with a key found.
    rig.edge.feed(idle() + idle() + chr('q'));
    EXPECT_EQ(rig.machine.dosInputStatus(), pc::kNoKey);
    c.act(rig);
    EXPECT_EQ(rig.machine.dosInputStatus(), pc::kNoKey);
    EXPECT_EQ(rig.edge.pumpWaits, (std::vector<int>{25, c.onlyPolled ? -1 : 25}));
    EXPECT_EQ(rig.machine.dosInputStatus(), pc::kKeyWaiting);
}

// The line runs between reading and changing, not between success and failure: closing a file
// handle that was never opened still keeps the next wait short. mouseMotion() without arguments is
// a query and counts as polling, while mouseMotion(3, 0) delivers a movement and counts as input.
INSTANTIATE_TEST_SUITE_P(
    Calls, StatusAfter,
    testing::Values(
        BetweenStatusCalls{"Nothing", [](MachineRig&) {}, true},
        BetweenStatusCalls{"MouseQueries",
                           [](MachineRig& r) {
                               r.machine.mouseButtonPress(pc::mouse::kLeftButton);
                               r.machine.mouseButtonPress(pc::mouse::kRightButton);
                               r.machine.mouseMotion();
                           },
                           true},
        BetweenStatusCalls{"Reads",
                           [](MachineRig& r) {
                               r.machine.biosReadCursor(pc::kVideoPage);
                               r.machine.videoRead(pc::kColourSegment, 0);
                               r.machine.portIn(0x60);
                               r.machine.biosEquipmentList();
                               r.machine.biosEgaInfo(pc::kEgaInfoPreset);
                           },
                           true},
        BetweenStatusCalls{"ScreenWrite", [](MachineRig& r) { r.setCell(1, 1, 'x', 0x07); }, false},
        BetweenStatusCalls{"CursorPlaced",
                           [](MachineRig& r) { r.machine.biosSetCursorPosition(0, 2, 2); }, false},
        BetweenStatusCalls{"CursorShape",
                           [](MachineRig& r) { r.machine.biosSetCursorShape(0x20, 0); }, false},
        BetweenStatusCalls{"Border", [](MachineRig& r) { r.machine.biosSetBorder(1); }, false},
        BetweenStatusCalls{"ConsoleOutput", [](MachineRig& r) { r.machine.dosCharOut('a'); },
                           false},
        BetweenStatusCalls{"Bell", [](MachineRig& r) { r.machine.dosCharOut(pc::kBell); }, false},
        BetweenStatusCalls{"Printer", [](MachineRig& r) { r.write(pc::kPrinterHandle, "p"); },
                           false},
        BetweenStatusCalls{"FileClose",
                           [](MachineRig& r) { r.machine.dosClose(pc::kFirstFileHandle); }, false},
        BetweenStatusCalls{"ModeControl",
                           [](MachineRig& r) {
                               r.machine.portOut(pc::kModeControlPort,
                                                 pc::kText80x25Bit | pc::kVideoEnableBit);
                           },
                           false},
        // The retrace comes without input: a program that watches it is not
        // one that only waits.
        BetweenStatusCalls{"RetraceWatched",
                           [](MachineRig& r) { r.machine.portIn(pc::kStatusPort); }, false},
        BetweenStatusCalls{"MouseReset", [](MachineRig& r) { r.machine.mouseReset(); }, false},
        BetweenStatusCalls{"MouseInput", [](MachineRig& r) { r.machine.mouseMotion(3, 0); },
                           false}),
    [](const testing::TestParamInfo<BetweenStatusCalls>& tested) { return tested.param.name; });

// Input that the wait brought, even one the program then leaves unread (a
// small motion), keeps the next wait short; the call after that waits for
// input again.
TEST(Keyboard, InputThatCameKeepsTheNextStatusWaitShort) {
    pc::DisplayConfig config;
    config.statusWaitMs = 25;
    MachineRig rig(config);
    // Call 1 waits 25 and gets nothing. Call 2 follows mere polling, so it waits with -1, and the
    // motion ends that wait without a key. Because input came, call 3 waits 25 again, and call 4,
    // after polling only, waits with -1. The 'q' is left unread.
    rig.edge.feed(idle() + motion(3, 0) + idle() + idle() + chr('q'));
    for (int call = 0; call < 4; ++call) {
        EXPECT_EQ(rig.machine.dosInputStatus(), pc::kNoKey);
    }
    EXPECT_EQ(rig.edge.pumpWaits, (std::vector<int>{25, -1, 25, -1}));
}

TEST(Keyboard, DirectInputGivesCtrlCAsACharacter) {
    MachineRig rig;
    // Direct input applies no break rule, unlike the calls listed for BreakRules: the same byte
    // that ends the program there is handed over here.
    rig.edge.feed(chr(0x03));
    EXPECT_EQ(rig.machine.dosDirectInput(), 0x03);
}

// A DOS call to be made on a machine that a test has prepared. BreakRules and EndedInput share the
// type, each with its own list of calls.
struct BreakCase {
    const char* name;
    std::function<void(pc::Machine&)> call;
};

class BreakRules : public testing::TestWithParam<BreakCase> {};

// Ctrl-C waiting: the call ends the program by break, leaving screen and
// cursor as they are (no "^C").
TEST_P(BreakRules, AWaitingCtrlCEndsTheProgram) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 7, 20);
    rig.machine.biosSetCursorShape(0x20, 0x00);
    rig.edge.feed(chr(0x03));
    // The key is put straight into the machine because the output calls never pump, so they would
    // not see a Ctrl-C that is only in the batch fed above.
    rig.machine.keyBytes(std::vector<uint8_t>{0x03});
    expectBreak(endingOf([&] { GetParam().call(rig.machine); }));
    // The row stays blank, which shows that the output calls test for Ctrl-C before they write
    // anything, and that no mark of the break is echoed.
    EXPECT_EQ(rig.screen().text(7), kBlankRow);
    EXPECT_EQ(rig.machine.biosReadCursor(0).row, 7);
    EXPECT_EQ(rig.machine.biosReadCursor(0).column, 20);
    EXPECT_EQ(rig.machine.biosReadCursor(0).startLine, 0x20);
    // The ending itself presents the screen once. It is in screen mode because the cursor was
    // placed above.
    EXPECT_EQ(rig.edge.presents, 1);
    EXPECT_TRUE(rig.edge.lastScreen.screenMode);
    EXPECT_EQ(rig.edge.stdoutBytes, "");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BreakRules,
    testing::Values(BreakCase{"Status", [](pc::Machine& m) { m.dosInputStatus(); }},
                    BreakCase{"Input", [](pc::Machine& m) { m.dosInput(); }},
                    BreakCase{"CharOut", [](pc::Machine& m) { m.dosCharOut('x'); }},
                    BreakCase{"WriteToConsole",
                              [](pc::Machine& m) {
                                  const uint8_t text[] = {'x', 'y'};
                                  m.dosWrite(pc::kStdoutHandle, text);
                              }}),
    [](const testing::TestParamInfo<BreakCase>& tested) { return std::string(tested.param.name); });

TEST(Keyboard, ConsoleOutputLooksAtWaitingKeysOnlyAndNeverPumps) {
    MachineRig rig;
    rig.edge.feed(chr(0x03));
    rig.machine.biosSetCursorPosition(0, 0, 0);
    rig.machine.dosCharOut('a');
    rig.write(1, "b");
    EXPECT_EQ(rig.edge.pumps, 0);
    // The batch with Ctrl-C is still with the edge, not in the machine, so both outputs go
    // through. A program that only writes is not broken until a key has been brought in.
    EXPECT_EQ(rig.edge.pendingBatches(), 1u);
    EXPECT_EQ(rig.screen().text(0, 0, 2), "ab");
}

TEST(Keyboard, ConsoleOutputLeavesAnOrdinaryWaitingKey) {
    MachineRig rig;
    rig.machine.keyBytes(std::vector<uint8_t>{'k'});
    rig.machine.dosCharOut('a');
    EXPECT_EQ(rig.machine.dosDirectInput(), 'k');
}

TEST(Keyboard, CtrlCBehindAnotherKeyIsNotYetSeen) {
    MachineRig rig;
    rig.machine.keyBytes(std::vector<uint8_t>{'k', 0x03});
    // Only the key at the front is tested. With 'k' there, status reports a key; once 'k' has been
    // read, Ctrl-C is at the front and the next status call ends the program.
    EXPECT_EQ(rig.machine.dosInputStatus(), 0xFF);
    EXPECT_EQ(rig.machine.dosInput(), 'k');
    expectBreak(endingOf([&] { rig.machine.dosInputStatus(); }));
}

TEST(Keyboard, ARedirectedWriteStillTestsForCtrlC) {
    MachineRig rig;
    rig.edge.consoleStdout = false;
    rig.machine.keyBytes(std::vector<uint8_t>{0x03});
    // With standard output redirected, the write by handle succeeds although Ctrl-C is waiting.
    // The character call does break, before its 'x' is sent, so only "kept" arrives.
    EXPECT_TRUE(rig.write(1, "kept").ok);
    expectBreak(endingOf([&] { rig.machine.dosCharOut('x'); }));
    EXPECT_EQ(rig.edge.stdoutBytes, "kept");
}

TEST(Keyboard, TheScanCodeOfAnExtendedKeyIsNoCtrlC) {
    MachineRig rig;
    // In bytes this is 00h 03h 00h 00h. After the first 00h is read, 03h is at the front, yet
    // neither the status call nor the output may treat it as Ctrl-C, since it is the second half
    // of an extended key.
    rig.edge.feed(ext(0x03) + chr(0x00) + chr(0x00));
    EXPECT_EQ(rig.machine.dosInput(), 0x00);
    EXPECT_EQ(rig.machine.dosInputStatus(), 0xFF);
    rig.machine.dosCharOut('x');
    EXPECT_EQ(rig.machine.dosInput(), 0x03);
    // 00h 00h is an extended key too; the next byte is a key again.
    EXPECT_EQ(rig.machine.dosInput(), 0x00);
    EXPECT_EQ(rig.machine.dosInput(), 0x00);
    // Both halves of the second extended key have been read, so this 03h starts a key of its own
    // and does break. Losing track of the pairs would give the wrong answer here.
    rig.edge.feed(chr(0x03));
    expectBreak(endingOf([&] { rig.machine.dosInput(); }));
}

class EndedInput : public testing::TestWithParam<BreakCase> {};

TEST_P(EndedInput, KeysLeftAreReadThenTheEndBreaks) {
    MachineRig rig;
    // One batch holds both keys, so after 'a' is read, 'b' is already in the machine when the
    // input ends.
    rig.edge.feed(together({Event::keys("ab")}));
    EXPECT_EQ(rig.machine.dosDirectInput(), 'a');
    rig.machine.inputEnded();
    EXPECT_EQ(rig.machine.dosInputStatus(), 0xFF);
    EXPECT_EQ(rig.machine.dosDirectInput(), 'b');
    // Once the input has ended and the last key is read, the call must break without pumping
    // again; a further wait could never bring anything.
    const int pumps = rig.edge.pumps;
    expectBreak(endingOf([&] { GetParam().call(rig.machine); }));
    EXPECT_EQ(rig.edge.pumps, pumps);
}

TEST_P(EndedInput, AnEmptyScriptEndsTheInputAtTheFirstWait) {
    MachineRig rig;
    expectBreak(endingOf([&] { GetParam().call(rig.machine); }));
    // With nothing scripted, the one pump reports the end of input. Each call therefore breaks on
    // its first wait, and the screen is presented once in all.
    EXPECT_EQ(rig.edge.pumps, 1);
    EXPECT_EQ(rig.edge.presents, 1);
}

// DirectInput is in this list though not in that of BreakRules: it gives Ctrl-C as a character,
// but it has nothing to return when the input is over, so the end breaks it as well.
INSTANTIATE_TEST_SUITE_P(
    Calls, EndedInput,
    testing::Values(BreakCase{"Status", [](pc::Machine& m) { m.dosInputStatus(); }},
                    BreakCase{"DirectInput", [](pc::Machine& m) { m.dosDirectInput(); }},
                    BreakCase{"Input", [](pc::Machine& m) { m.dosInput(); }}),
    [](const testing::TestParamInfo<BreakCase>& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------
// The printer, handle 4

TEST(Printer, HandleFourGoesToThePrinterUnchanged) {
    MachineRig rig;
    const DosResult written = rig.write(pc::kPrinterHandle, "Line\r\n\f");
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, 7);
    EXPECT_EQ(rig.edge.printer.bytes, "Line\r\n\f");
    EXPECT_EQ(rig.edge.stdoutBytes, "");
    EXPECT_EQ(rig.screen().text(0), kBlankRow);
}

// What the printer answers comes back from the write: an error, or the count
// it took.
TEST(Printer, FailuresAndShortWritesAreReported) {
    using Mode = ScriptedPrinter::Mode;
    // The value of a DosResult depends on ok: an error code when false, a count of bytes when
    // true. A printer that takes nothing is thus a success with 0, not an error.
    const std::pair<Mode, DosResult> cases[] = {
        {Mode::Closed, {false, pc::kErrorInvalidHandle}},
        {Mode::Fails, {false, pc::kErrorAccessDenied}},
        {Mode::WritesShort, {true, 2}},
        {Mode::TakesNothing, {true, 0}},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A new rig for each mode, so that no bytes or state carry over from the case before.
        MachineRig rig;
        rig.edge.printer.mode = mode;
        const DosResult written = rig.write(pc::kPrinterHandle, "xyz");
        EXPECT_EQ(written.ok, expected.ok);
        EXPECT_EQ(written.value, expected.value);
    }
}

// ---------------------------------------------------------------------------
// Files, in a directory of their own

class Files : public testing::Test {
  protected:
    // Counts what lies directly in the scratch directory, without going into subdirectories.
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(scratch_.root()),
                          std::filesystem::directory_iterator()));
    }

    // The tests use bare file names, so this directory must be the current one while they run. As
    // a member of the fixture it outlives the rig of the test body, whose files are closed before
    // the directory goes.
    ScratchDirectory scratch_;
};

TEST_F(Files, CreateWriteCloseMakesTheFile) {
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("DAY17.TXT", 0);
    ASSERT_TRUE(created.ok);
    EXPECT_EQ(created.value, 5);
    // Eleven bytes with a zero inside: the count alone decides how much is written, and CR LF
    // reaches the file unchanged.
    const DosResult written = rig.write(created.value, std::string("Psalm 1\r\n\0x", 11));
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, 11);
    EXPECT_TRUE(rig.machine.dosClose(created.value).ok);
    EXPECT_EQ(fileText("DAY17.TXT"), std::string("Psalm 1\r\n\0x", 11));
    EXPECT_EQ(rig.edge.stdoutBytes, "");
    EXPECT_EQ(rig.screen().text(0), kBlankRow);
}

TEST_F(Files, AnExistingFileIsCutAndTheNameEndsAtItsZero) {
    { std::ofstream("OUT.TXT") << "a much longer earlier text"; }
    MachineRig rig;
    // The 12 characters are the 7 of the name, a zero and "junk". Only the part before the zero
    // names the file, and the entry count below shows that no second file was made.
    const DosResult created = rig.machine.dosCreate(std::string("OUT.TXT\0junk", 12), 0);
    ASSERT_TRUE(created.ok);
    rig.write(created.value, "new");
    rig.machine.dosClose(created.value);
    EXPECT_EQ(fileText("OUT.TXT"), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, HandlesCountOnFromFiveAndAFreedOneIsUsedAgain) {
    MachineRig rig;
    EXPECT_EQ(rig.machine.dosCreate("A", 0).value, 5);
    EXPECT_EQ(rig.machine.dosCreate("B", 0).value, 6);
    EXPECT_EQ(rig.machine.dosCreate("C", 0).value, 7);
    rig.machine.dosClose(6);
    // Handle 6 was freed while 7 stayed open, so the lowest free number is given out, not the next
    // one. The writes then show that 6 now means D, with B left empty.
    EXPECT_EQ(rig.machine.dosCreate("D", 0).value, 6);
    rig.write(6, "d");
    rig.write(7, "c");
    EXPECT_EQ(fileText("D"), "d");
    EXPECT_EQ(fileText("C"), "c");
    EXPECT_EQ(fileText("B"), "");
}

class RefusedNames : public Files, public testing::WithParamInterface<std::string> {};

TEST_P(RefusedNames, AreAccessDeniedAndNothingIsMade) {
    // The directory exists so that a name such as "sub/OUT.TXT" is refused for its form and not
    // merely because its path is missing.
    std::filesystem::create_directory("sub");
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate(GetParam(), 0);
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.value, pc::kErrorAccessDenied);
    EXPECT_EQ(entries(), 1u);  // only "sub"
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
    EXPECT_EQ(rig.machine.openFiles(), 0u);
}

// Refused are the empty name, the two dot names, any path with either kind of slash, and a drive
// prefix. The last value has 8 characters but starts with a zero, so as a name it is empty too.
INSTANTIATE_TEST_SUITE_P(Names, RefusedNames,
                         testing::Values("", ".", "..", "sub/OUT.TXT", "../OUT.TXT", "..\\OUT.TXT",
                                         "sub\\OUT.TXT", "C:OUT.TXT", "/tmp/OUT.TXT",
                                         std::string("\0OUT.TXT", 8)));

TEST_F(Files, ADirectoryOfTheNameIsAFailedCreate) {
    std::filesystem::create_directory("DAY17.TXT");
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("DAY17.TXT", 0);
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.value, pc::kErrorAccessDenied);
}

// The create must not wait for a reader: a FIFO that nobody reads is a failed
// create, at once (the alarm ends a create that waits).
TEST_F(Files, AFifoThatNobodyReadsIsAFailedCreate) {
    ASSERT_EQ(::mkfifo("DAY17.TXT", 0600), 0);
    MachineRig rig;
    ::alarm(10);
    const DosResult created = rig.machine.dosCreate("DAY17.TXT", 0);
    ::alarm(0);
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.value, pc::kErrorAccessDenied);
    // A failed create must not keep a handle occupied.
    EXPECT_EQ(rig.machine.openFiles(), 0u);
}

// A FIFO with a reader slower than the writer receives the whole text.
TEST_F(Files, AFifoWithAReaderReceivesTheWholeText) {
    ASSERT_EQ(::mkfifo("DAY17.TXT", 0600), 0);
    // The read end is opened first, because the create fails without a reader, and without
    // blocking, because a plain open for reading would wait for a writer that comes only later.
    const int readEnd = ::open("DAY17.TXT", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    ::fcntl(readEnd, F_SETPIPE_SZ, 4096);
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("DAY17.TXT", 0);
    ASSERT_TRUE(created.ok);
    ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) & ~O_NONBLOCK);
    // The read end has been set back to blocking, so reading waits for text instead of failing
    // when the pipe is empty. 20000 bytes do not fit a pipe of 4096, so the write can finish only
    // while this reader is taking them.
    testing_support::SlowReader reader(readEnd);
    const std::string text(20000, 'x');
    const DosResult written = rig.write(created.value, text);
    // Closing comes before finish(), since a reader sees the end of a FIFO only when its write end
    // is closed.
    rig.machine.dosClose(created.value);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, text.size());
    EXPECT_EQ(reader.finish(), text);
    ::close(readEnd);
}

TEST_F(Files, AFullDeviceBehindASymlinkFailsTheWrite) {
    // The name itself is a plain one, so the create accepts it and follows the link. The device
    // opens normally and refuses each write for lack of space, so the failure shows at the write
    // and not at the create.
    std::filesystem::create_symlink("/dev/full", "FULL.TXT");
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("FULL.TXT", 0);
    ASSERT_TRUE(created.ok);
    const DosResult written = rig.write(created.value, "lost text");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
    EXPECT_TRUE(rig.machine.dosClose(created.value).ok);
}

TEST_F(Files, UnknownHandlesAreInvalid) {
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("X", 0);
    rig.machine.dosClose(created.value);
    // Handles 1 and 4 are absent because they can be written to. The elements are spelled as
    // uint16_t because a braced list in a range for needs one common type.
    for (uint16_t handle : {uint16_t{0}, uint16_t{2}, uint16_t{3}, created.value, uint16_t{99}}) {
        const DosResult written = rig.write(handle, "x");
        EXPECT_FALSE(written.ok) << handle;
        EXPECT_EQ(written.value, pc::kErrorInvalidHandle) << handle;
    }
    // Standard output and the printer can be written to but not closed, so 1 and 4 are refused
    // here just like a handle closed before.
    for (uint16_t handle : {created.value, uint16_t{1}, uint16_t{4}, uint16_t{99}}) {
        const DosResult closed = rig.machine.dosClose(handle);
        EXPECT_FALSE(closed.ok) << handle;
        EXPECT_EQ(closed.value, pc::kErrorInvalidHandle) << handle;
    }
    EXPECT_EQ(fileText("X"), "");
}

// The lowest free descriptor is the one the next open takes.
int nextDescriptor() {
    // The copy is closed at once, which frees its number again. The answer holds only until
    // something else in the process opens a descriptor, so call this just before the open in
    // question.
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

bool descriptorOpen(int fd) {
    // F_GETFD only reads the descriptor's flags and fails when the number is not open, so asking
    // changes nothing.
    return ::fcntl(fd, F_GETFD) >= 0;
}

TEST_F(Files, FilesAreCloseOnExecAndTheMachineClosesThemAtItsEnd) {
    const int fd = nextDescriptor();
    {
        MachineRig rig;
        ASSERT_TRUE(rig.machine.dosCreate("KEPT.TXT", 0).ok);
        // Shows that the predicted number really came into use; without it, finding the number
        // closed at the end would prove nothing.
        ASSERT_TRUE(descriptorOpen(fd));
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_FALSE(descriptorOpen(fd));
}

TEST_F(Files, TerminateClosesWhatIsOpenAndEndsWithTheCode) {
    const int fd = nextDescriptor();
    MachineRig rig;
    const DosResult created = rig.machine.dosCreate("OUT.TXT", 0);
    rig.write(created.value, "all");
    const std::optional<ProgramEnded> end = endingOf([&] { rig.machine.dosTerminate(3); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 3);
    EXPECT_FALSE(end->byBreak);
    // The rig is still alive here, so it was the call to terminate that closed the file, not the
    // machine's destructor.
    EXPECT_FALSE(descriptorOpen(fd));
    EXPECT_EQ(rig.machine.openFiles(), 0u);
    EXPECT_EQ(fileText("OUT.TXT"), "all");
    EXPECT_EQ(rig.edge.presents, 1);
}

TEST_F(Files, ABreakClosesWhatIsOpen) {
    const int fd = nextDescriptor();
    MachineRig rig;
    rig.machine.dosCreate("OUT.TXT", 0);
    // The rig has no input scripted, so the status call meets the end of input and breaks. As
    // above, the descriptor must be closed while the machine still exists.
    expectBreak(endingOf([&] { rig.machine.dosInputStatus(); }));
    EXPECT_FALSE(descriptorOpen(fd));
}

}  // namespace
