// The emulated PC's video side: the text buffers, the video BIOS, the
// equipment list, the display ports, what is presented, and the mouse driver.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/machine.h"
#include "support/machinerig.h"

namespace {

using pc::DisplayConfig;
using pc::kColourSegment;
using pc::kMonoSegment;
using pc::MouseButton;
using pc::TextBuffer;
using namespace testing_support;

// What an EGA or VGA BIOS answers: the mode's colour and the memory fitted.
constexpr uint16_t kEgaColour256k = pc::kEgaColourMode | pc::kEgaMemory256k;
constexpr uint16_t kEgaMonochrome256k = pc::kEgaMonochromeMode | pc::kEgaMemory256k;

// Mode control values: 80 x 25 text with the video on, blinking off and on.
constexpr uint8_t kTextBlinkOff = pc::kText80x25Bit | pc::kVideoEnableBit;
constexpr uint8_t kTextBlinkOn = kTextBlinkOff | pc::kBlinkBit;

// A full row of blanks, pc::kColumns long, to compare with a whole row read back by text(row).
const std::string kBlankRow(pc::kColumns, ' ');
// The attribute counterpart of the blank row: a row still equal to this has had none of its
// attributes changed from 0x07.
const std::string kNormalRow(pc::kColumns, '\x07');

// ---------------------------------------------------------------------------
// Text buffers

TEST(TextBuffers, BothStartBlankInNormalAttributeOverAll8192Cells) {
    MachineRig rig;
    for (uint16_t segment : {kColourSegment, kMonoSegment}) {
        const TextBuffer& buffer = rig.machine.textBuffer(segment);
        // Steps one cell at a time: the even byte is the character and the odd one its attribute.
        // The sum is an int after promotion, hence the cast back to the 16-bit offset.
        for (uint16_t at = 0; at < TextBuffer::kBytes; at = static_cast<uint16_t>(at + 2)) {
            ASSERT_EQ(buffer.read(at), 0x20) << std::hex << segment << ":" << at;
            ASSERT_EQ(buffer.read(static_cast<uint16_t>(at + 1)), 0x07)
                << std::hex << segment << ":" << at;
        }
    }
}

TEST(TextBuffers, WritesPastTheEndAreDroppedAndTheBuffersAreSeparate) {
    MachineRig rig;
    for (uint16_t segment : {kColourSegment, kMonoSegment}) {
        // The last valid byte, the first invalid one and the largest offset a segment has. With
        // 8192 two-byte cells, 0xFFFF taken modulo 16384 would be 16383, so a wrapping write would
        // replace the 0x4E with 'Y' and fail the first check below.
        rig.machine.videoWrite(segment, TextBuffer::kBytes - 1, 0x4E);
        rig.machine.videoWrite(segment, TextBuffer::kBytes, 'X');
        rig.machine.videoWrite(segment, 0xFFFF, 'Y');
        EXPECT_EQ(rig.machine.videoRead(segment, TextBuffer::kBytes - 1), 0x4E);
        // Reads past the end give 0, not the blank 0x20, and not the 'X' just written there.
        EXPECT_EQ(rig.machine.videoRead(segment, TextBuffer::kBytes), 0);
        EXPECT_EQ(rig.machine.videoRead(segment, 0xFFFF), 0);
    }
    rig.machine.videoWrite(kMonoSegment, 0, 'M');
    EXPECT_EQ(rig.machine.videoRead(kMonoSegment, 0), 'M');
    // Shows that the mono write stayed in its own buffer, and also that the earlier 'X' at kBytes
    // did not wrap round to offset 0.
    EXPECT_EQ(rig.machine.videoRead(kColourSegment, 0), ' ');
}

// A write to a segment that is neither text buffer reads back as 0, spills into neither buffer and
// does not count as the program taking the screen.
TEST(TextBuffers, ASegmentWithoutABufferKeepsNothing) {
    MachineRig rig;
    rig.machine.videoWrite(0xA000, 0, 'X');
    EXPECT_EQ(rig.machine.videoRead(0xA000, 0), 0);
    EXPECT_EQ(rig.machine.videoRead(kColourSegment, 0), ' ');
    EXPECT_EQ(rig.machine.videoRead(kMonoSegment, 0), ' ');
    EXPECT_FALSE(rig.machine.screenMode());
}

// ---------------------------------------------------------------------------
// Display configurations: the EGA information call, the equipment list and
// the buffer the adapter shows.

struct DisplayCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    DisplayConfig config;
    uint16_t egaAnswer;  // to the word preset to kEgaInfoPreset
    // The segment whose buffer this configuration must show.
    uint16_t segment;
};

// Sets the three fields that decide the adapter and leaves the others at the defaults of
// DisplayConfig. equipmentVideo is the bare field value, such as 3, not yet shifted into its place
// in the equipment word.
DisplayConfig display(bool egaBios, bool monochrome, uint8_t equipmentVideo) {
    DisplayConfig config;
    config.egaBios = egaBios;
    config.monochrome = monochrome;
    config.equipmentVideo = equipmentVideo;
    return config;
}

class DisplayConfigurations : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayConfigurations, AnswerAndBufferFollowTheConfiguration) {
    const DisplayCase& c = GetParam();
    MachineRig rig(c.config);
    // Without an EGA BIOS the expected answer is the preset itself, which is how a caller can tell
    // that nobody answered.
    EXPECT_EQ(rig.machine.biosEgaInfo(pc::kEgaInfoPreset), c.egaAnswer);
    // The video field is shifted down and masked first, since the other bits of the equipment word
    // are not this test's concern.
    EXPECT_EQ(
        (rig.machine.biosEquipmentList() >> pc::equipment::kVideoShift) & pc::equipment::kVideoMask,
        c.config.equipmentVideo);
    EXPECT_EQ(rig.machine.displaySegment(), c.segment);
    // Compares addresses, not contents: the view has to look straight into the shown buffer. Two
    // blank buffers would compare equal by content and hide a wrong choice.
    EXPECT_EQ(rig.machine.screenView().cells.data(),
              rig.machine.textBuffer(c.segment).bytes().data());
}

// Sends output by three routes, each to a row of its own: a BIOS character write on row 3, console
// output on row 4 and a window blanking on row 10. Each must show up in the configured buffer and
// leave the other one as it started.
TEST_P(DisplayConfigurations, BiosWritesAndConsoleOutputGoToTheShownBufferOnly) {
    const DisplayCase& c = GetParam();
    MachineRig rig(c.config);
    rig.machine.biosSetCursorPosition(0, 3, 5);
    rig.machine.biosWriteCharAttr(0, 'A', 0x1F, 1);
    rig.machine.biosSetCursorPosition(0, 4, 0);
    // Console output starts at the cursor set just before, so "hi" puts 'h' at 4,0 and 'i' at 4,1.
    rig.write(1, "hi");
    rig.machine.biosScrollUp(0, 0x70, 10, 0, 10, 79);

    const uint16_t other = c.segment == kColourSegment ? kMonoSegment : kColourSegment;
    const TextBuffer& shown = rig.machine.textBuffer(c.segment);
    EXPECT_EQ(shown.character(3, 5), 'A');
    EXPECT_EQ(shown.attribute(3, 5), 0x1F);
    EXPECT_EQ(shown.character(4, 1), 'i');
    EXPECT_EQ(shown.attribute(10, 40), 0x70);
    const TextBuffer& hidden = rig.machine.textBuffer(other);
    EXPECT_EQ(hidden.character(3, 5), ' ');
    EXPECT_EQ(hidden.character(4, 0), ' ');
    EXPECT_EQ(hidden.attribute(10, 40), 0x07);
}

// With an EGA BIOS the monochrome flag picks the buffer. Without one the equipment value does: 1
// and 2 give the colour segment, 3 the mono segment. The case with colour mode over equipment
// value 3 is the one that tells the two rules apart.
INSTANTIATE_TEST_SUITE_P(
    Each, DisplayConfigurations,
    testing::Values(
        DisplayCase{"ColourVga", display(true, false, 2), kEgaColour256k, kColourSegment},
        DisplayCase{"MonochromeVga", display(true, true, 3), kEgaMonochrome256k, kMonoSegment},
        // The EGA BIOS answers for the mode in effect, whatever the
        // equipment list says.
        DisplayCase{"EgaColourOverMonoEquipment", display(true, false, 3), kEgaColour256k,
                    kColourSegment},
        DisplayCase{"CgaColour", display(false, false, 2), pc::kEgaInfoPreset, kColourSegment},
        DisplayCase{"Cga40Columns", display(false, false, 1), pc::kEgaInfoPreset, kColourSegment},
        DisplayCase{"MdaMonochrome", display(false, false, 3), pc::kEgaInfoPreset, kMonoSegment}),
    [](const testing::TestParamInfo<DisplayCase>& tested) {
        return std::string(tested.param.name);
    });

// Uses a word other than the usual preset, so an implementation that answered with the preset as a
// constant would fail here.
TEST(DisplayConfigurations, WithoutEgaBiosTheWordComesBackAsPassed) {
    MachineRig rig(display(false, false, 2));
    EXPECT_EQ(rig.machine.biosEgaInfo(0x1234), 0x1234);
}

// ---------------------------------------------------------------------------
// Cursor, border, mode control register

TEST(Cursor, StartsAsConfiguredAndTakesPositionAndShape) {
    DisplayConfig config;
    config.cursorRow = 7;
    config.cursorColumn = 12;
    config.cursorStart = 0x0B;
    config.cursorEnd = 0x0C;
    MachineRig rig(config);
    pc::CursorInfo info = rig.machine.biosReadCursor(0);
    EXPECT_EQ(info.row, 7);
    EXPECT_EQ(info.column, 12);
    EXPECT_EQ(info.startLine, 0x0B);
    EXPECT_EQ(info.endLine, 0x0C);
    EXPECT_TRUE(rig.machine.screenView().cursorVisible);

    rig.machine.biosSetCursorPosition(0, 24, 34);
    // A start line of 0x20 hides the cursor. The values are still stored and read back as given;
    // only cursorVisible in the view changes.
    rig.machine.biosSetCursorShape(0x20, 0x00);
    info = rig.machine.biosReadCursor(0);
    EXPECT_EQ(info.row, 24);
    EXPECT_EQ(info.column, 34);
    EXPECT_EQ(info.startLine, 0x20);
    EXPECT_EQ(info.endLine, 0x00);
    const pc::ScreenView view = rig.machine.screenView();
    EXPECT_FALSE(view.cursorVisible);
    EXPECT_EQ(view.cursorRow, 24);
    EXPECT_EQ(view.cursorColumn, 34);

    // Visibility follows the latest shape, so an ordinary shape brings the cursor back without any
    // other call.
    rig.machine.biosSetCursorShape(0x0B, 0x0C);
    EXPECT_TRUE(rig.machine.screenView().cursorVisible);
}

// The last colour wins, while the counter goes up with each call, so a test can tell one write
// from several.
TEST(Border, TakesTheColourAndCountsWrites) {
    MachineRig rig;
    EXPECT_EQ(rig.machine.borderWrites(), 0);
    rig.machine.biosSetBorder(0x01);
    rig.machine.biosSetBorder(0x0E);
    EXPECT_EQ(rig.machine.borderColour(), 0x0E);
    EXPECT_EQ(rig.machine.borderWrites(), 2);
    EXPECT_EQ(rig.machine.screenView().borderColour, 0x0E);
}

TEST(ModeControlRegister, RecordsWritesAndItsBlinkBitShows) {
    MachineRig rig;
    // Blinking is on before any write to the register, so a program that wants bright backgrounds
    // has to turn it off itself.
    EXPECT_TRUE(rig.machine.screenView().blinkEnabled);
    rig.machine.portOut(pc::kModeControlPort, kTextBlinkOff);
    EXPECT_EQ(rig.machine.modeControl(), kTextBlinkOff);
    EXPECT_EQ(rig.machine.modeControlWrites(), 1);
    EXPECT_FALSE(rig.machine.screenView().blinkEnabled);
    rig.machine.portOut(pc::kModeControlPort, kTextBlinkOn);
    EXPECT_TRUE(rig.machine.screenView().blinkEnabled);
    EXPECT_EQ(rig.machine.modeControlWrites(), 2);

    // The neighbouring port must touch neither the stored value nor the counter. Taken for the
    // mode port, this 0x00 would clear the blink bit set above.
    rig.machine.portOut(0x3D9, 0x00);
    EXPECT_EQ(rig.machine.modeControl(), kTextBlinkOn);
    EXPECT_EQ(rig.machine.modeControlWrites(), 2);
}

// ---------------------------------------------------------------------------
// Status port 3DAh

struct RetraceCase {
    // Every period-th read of the status port has the retrace bit set, counted from the machine's
    // creation.
    unsigned period;
    const char* retraceOnReads;  // one character per read: 'R' retrace, '.' none
};

class RetracePeriod : public testing::TestWithParam<RetraceCase> {};

// The expected string also sets the number of reads. With period 3, "..R..R." makes seven reads,
// of which the third and the sixth report a retrace and the seventh starts the next round.
TEST_P(RetracePeriod, EveryNthReadReportsARetrace) {
    DisplayConfig config;
    config.retracePeriod = GetParam().period;
    MachineRig rig(config);
    std::string seen;
    for (std::size_t i = 0; GetParam().retraceOnReads[i] != '\0'; ++i) {
        // Each turn must read the port exactly once, because the read itself moves the retrace
        // count on and is checked against statusPortReads below.
        seen.push_back((rig.machine.portIn(pc::kStatusPort) & pc::kRetraceBit) != 0 ? 'R' : '.');
    }
    EXPECT_EQ(seen, GetParam().retraceOnReads);
    EXPECT_EQ(rig.machine.statusPortReads(), seen.size());
}

INSTANTIATE_TEST_SUITE_P(Periods, RetracePeriod,
                         testing::Values(RetraceCase{1, "RRRR"}, RetraceCase{3, "..R..R."},
                                         RetraceCase{4, "...R...R"},
                                         // 0 would never end a wait: it acts as 1.
                                         RetraceCase{0, "RR"}));

TEST(RetracePeriod, OtherPortsAreNotTheStatusPort) {
    DisplayConfig config;
    config.retracePeriod = 1;
    MachineRig rig(config);
    // 3BAh is the status port of a monochrome adapter. Neither it nor the mode control port may
    // use up reads of the colour status port.
    rig.machine.portIn(0x3BA);
    rig.machine.portIn(pc::kModeControlPort);
    EXPECT_EQ(rig.machine.statusPortReads(), 0u);
}

// A program may poll 3DAh whichever adapter is fitted. With period 1 the first read has to carry
// the retrace bit even on a monochrome display, or the polling loop would not end.
TEST(RetracePeriod, MonochromeAdapterStillEndsEveryWait) {
    DisplayConfig config = display(true, true, 3);
    config.retracePeriod = 1;
    MachineRig rig(config);
    EXPECT_NE(rig.machine.portIn(pc::kStatusPort) & pc::kRetraceBit, 0);
}

// ---------------------------------------------------------------------------
// BIOS writes and the scroll window

TEST(BiosWrites, CharAndAttrFillsTheCellAndLeavesTheCursor) {
    MachineRig rig;
    // The last cell of the screen is the hard case: console-style output here could advance the
    // cursor or scroll. The BIOS write does neither, and 0x18 is stored as a character although it
    // is a control code.
    rig.machine.biosSetCursorPosition(0, 24, 79);
    rig.machine.biosWriteCharAttr(0, 0x18, 0x4F, 1);
    EXPECT_EQ(rig.screen().character(24, 79), 0x18);
    EXPECT_EQ(rig.screen().attribute(24, 79), 0x4F);
    EXPECT_EQ(rig.cursor(), std::make_pair(24, 79));
    // The end column is exclusive, so this covers columns 0 to 78, all but the cell just written.
    EXPECT_EQ(rig.screen().text(24, 0, 79), std::string(79, ' '));
}

TEST(BiosWrites, CharOnlyKeepsTheAttributeAndLeavesTheCursor) {
    MachineRig rig;
    // The attribute 0x5A differs from the default 0x07, so a write that reset the attribute would
    // be noticed.
    rig.setCell(5, 10, 'Q', 0x5A);
    rig.machine.biosSetCursorPosition(0, 5, 10);
    rig.machine.biosWriteChar(0, ' ', 1);
    EXPECT_EQ(rig.screen().character(5, 10), ' ');
    EXPECT_EQ(rig.screen().attribute(5, 10), 0x5A);
    EXPECT_EQ(rig.cursor(), std::make_pair(5, 10));
}

TEST(BiosWrites, ACountAboveOneRunsOnAcrossTheRowEnd) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 2, 78);
    // Three cells from column 78 fill 78 and 79 of row 2 and then column 0 of row 3. The cell
    // after that keeps its blank and its attribute 0x07, which shows that the run stops on the
    // count.
    rig.machine.biosWriteCharAttr(0, '*', 0x21, 3);
    EXPECT_EQ(rig.screen().text(2, 78), "**");
    EXPECT_EQ(rig.screen().text(3, 0, 2), "* ");
    EXPECT_EQ(rig.screen().attributes(3, 0, 2), "\x21\x07");
    EXPECT_EQ(rig.cursor(), std::make_pair(2, 78));
}

TEST(BiosWrites, ACountReachingPastTheBufferIsCutThere) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 24, 0);
    // The run starts at cell 24 * 80 = 1920 and asks for 65535 cells, far more than the buffer
    // holds. It fills up to the last cell and stops; wrapping to the start would overwrite row 23,
    // which must stay blank.
    rig.machine.biosWriteCharAttr(0, '#', 0x30, 0xFFFF);
    const TextBuffer& buffer = rig.screen().buffer();
    EXPECT_EQ(buffer.read(TextBuffer::kBytes - 2), '#');
    EXPECT_EQ(buffer.read(TextBuffer::kBytes - 1), 0x30);
    EXPECT_EQ(rig.screen().text(23), kBlankRow);
}

// A screen whose every cell is distinct, to see which cells a scroll touched.
void fillPattern(MachineRig& rig) {
    // The letter moves on by one with each row and column and the attribute is the row number, so
    // a shift by a line or a column shows in the letter and the source row can be read from the
    // attribute.
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kColumns; ++c) {
            rig.setCell(r, c, static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(r));
        }
    }
}

// The letter that fillPattern puts in a cell, for use as the expected value; the two formulas have
// to stay the same. Cell 3,10 gives 13, hence 'N'.
uint8_t patternCharacter(int r, int c) {
    return static_cast<uint8_t>('A' + (r + c) % 26);
}

TEST(ScrollWindow, BlankingBlanksExactlyTheWindowAndLeavesTheCursor) {
    MachineRig rig;
    fillPattern(rig);
    rig.machine.biosSetCursorPosition(0, 12, 40);
    // A line count of 0 blanks the whole window instead of moving it. The corners are inclusive:
    // rows 2 to 4 by columns 3 to 6, twelve cells.
    rig.machine.biosScrollUp(0, 0x1E, 2, 3, 4, 6);
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kColumns; ++c) {
            const bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 6;
            ASSERT_EQ(rig.screen().character(r, c), inside ? ' ' : patternCharacter(r, c))
                << r << "," << c;
            // Outside the window the attribute is still the row number from the pattern; inside it
            // is the one passed to the scroll.
            ASSERT_EQ(rig.screen().attribute(r, c), inside ? 0x1E : r) << r << "," << c;
        }
    }
    EXPECT_EQ(rig.cursor(), std::make_pair(12, 40));
}

TEST(ScrollWindow, TheWholeScreenLeavesTheRestOfTheBuffer) {
    MachineRig rig;
    // Row 25 is the first row below the visible screen, at byte 25 * 80 * 2 = 4000. A full-screen
    // blanking must end just before it.
    rig.machine.videoWrite(kColourSegment, TextBuffer::cellOffset(25, 0), 'Z');
    rig.machine.biosScrollUp(0, 0x17, 0, 0, 24, 79);
    for (int r = 0; r < pc::kRows; ++r) {
        EXPECT_EQ(rig.screen().attributes(r), std::string(pc::kColumns, '\x17')) << r;
    }
    EXPECT_EQ(rig.screen().character(25, 0), 'Z');
    EXPECT_EQ(rig.screen().attribute(25, 0), 0x07);
}

TEST(ScrollWindow, CornersBeyondTheScreenStopAtItsEdge) {
    MachineRig rig;
    // The window is cut to rows 23 and 24, columns 70 to 79. An uncut right edge would run on into
    // the start of the following rows, which the checks at columns 0 to 69 of row 24 and at 25,0
    // catch; an uncut bottom edge would reach 25,70.
    rig.machine.biosScrollUp(0, 0x60, 23, 70, 200, 200);
    EXPECT_EQ(rig.screen().attributes(24, 70), std::string(10, '\x60'));
    EXPECT_EQ(rig.screen().attributes(24, 0, 70), std::string(70, '\x07'));
    EXPECT_EQ(rig.screen().attribute(25, 0), 0x07);
    EXPECT_EQ(rig.screen().attribute(25, 70), 0x07);
}

TEST(ScrollWindow, ALineCountMovesTheWindowUpAndBlanksItsBottom) {
    MachineRig rig;
    fillPattern(rig);
    // The window covers rows 1 to 5. Moving it up by two brings rows 3 to 5 to rows 1 to 3 with
    // their attributes, and rows 4 and 5 become blanks with attribute 0x70.
    rig.machine.biosScrollUp(2, 0x70, 1, 10, 5, 12);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 10; c <= 12; ++c) {
            EXPECT_EQ(rig.screen().character(r, c), patternCharacter(r + 2, c));
            EXPECT_EQ(rig.screen().attribute(r, c), r + 2);
        }
    }
    EXPECT_EQ(rig.screen().text(4, 10, 13), "   ");
    EXPECT_EQ(rig.screen().attributes(5, 10, 13), "\x70\x70\x70");
    // The cells just left of the window and just below it must not move with it.
    EXPECT_EQ(rig.screen().character(1, 9), patternCharacter(1, 9));
    EXPECT_EQ(rig.screen().character(6, 10), patternCharacter(6, 10));
}

TEST(ScrollWindow, AnInvertedWindowChangesNothing) {
    MachineRig rig;
    // The first call has its bottom row above its top row, the second its right column left of its
    // left column. Both have to be ignored, not swapped into a valid window.
    rig.machine.biosScrollUp(0, 0x70, 5, 5, 4, 10);
    rig.machine.biosScrollUp(0, 0x70, 5, 11, 6, 10);
    for (int r = 0; r < pc::kRows; ++r) {
        EXPECT_EQ(rig.screen().attributes(r), kNormalRow) << r;
    }
}

// ---------------------------------------------------------------------------
// Screen mode: console output belongs to the shell's cursor until the
// program takes the screen.

struct TakeOverCase {
    const char* name;
    // The single operation to try, run on a newly made machine, so the screen has not been taken
    // before it.
    std::function<void(pc::Machine&)> operation;
    bool takesScreen;
};

// Runs one operation per case, so a change of screen mode can only come from that operation.
class ScreenTakeOver : public testing::TestWithParam<TakeOverCase> {};

TEST_P(ScreenTakeOver, OnlyScreenOperationsTakeTheScreen) {
    MachineRig rig;
    GetParam().operation(rig.machine);
    EXPECT_EQ(rig.machine.screenMode(), GetParam().takesScreen);
    // The presented view has to agree with the machine's own answer.
    EXPECT_EQ(rig.machine.screenView().screenMode, GetParam().takesScreen);
}

// Moving the cursor, scrolling, BIOS character writes and direct writes to the shown buffer take
// the screen. The default machine shows the colour buffer, so a write to the mono one does not;
// neither do the cursor's shape, the border, the mode register, console output or reading the
// cursor.
INSTANTIATE_TEST_SUITE_P(
    Operations, ScreenTakeOver,
    testing::Values(
        TakeOverCase{"SetCursorPosition", [](pc::Machine& m) { m.biosSetCursorPosition(0, 0, 0); },
                     true},
        TakeOverCase{"ScrollUp", [](pc::Machine& m) { m.biosScrollUp(0, 7, 0, 0, 24, 79); }, true},
        TakeOverCase{"WriteCharAttr", [](pc::Machine& m) { m.biosWriteCharAttr(0, 'a', 7, 1); },
                     true},
        TakeOverCase{"WriteChar", [](pc::Machine& m) { m.biosWriteChar(0, 'a', 1); }, true},
        TakeOverCase{"DirectWriteToShownBuffer",
                     [](pc::Machine& m) { m.videoWrite(kColourSegment, 0, 'a'); }, true},
        TakeOverCase{"DirectWriteToOtherBuffer",
                     [](pc::Machine& m) { m.videoWrite(kMonoSegment, 0, 'a'); }, false},
        TakeOverCase{"CursorShape", [](pc::Machine& m) { m.biosSetCursorShape(0x20, 0); }, false},
        TakeOverCase{"Border", [](pc::Machine& m) { m.biosSetBorder(1); }, false},
        TakeOverCase{"ModeControl",
                     [](pc::Machine& m) { m.portOut(pc::kModeControlPort, kTextBlinkOff); }, false},
        TakeOverCase{"ConsoleOutput", [](pc::Machine& m) { m.dosCharOut('a'); }, false},
        TakeOverCase{"ReadCursor", [](pc::Machine& m) { m.biosReadCursor(0); }, false}),
    [](const testing::TestParamInfo<TakeOverCase>& tested) {
        return std::string(tested.param.name);
    });

// ---------------------------------------------------------------------------
// Presenting the screen

TEST(Present, AWaitHandsTheEdgeTheShownScreen) {
    // A monochrome display, so a view that was fixed to the colour buffer would fail the address
    // check below.
    DisplayConfig config = display(true, true, 3);
    MachineRig rig(config);
    rig.machine.biosSetCursorPosition(0, 3, 4);
    rig.machine.biosWriteCharAttr(0, 'K', 0x70, 1);
    rig.machine.biosSetCursorShape(0x20, 0);
    rig.machine.biosSetBorder(2);
    // One pump without events: dosInputStatus has no key to report and answers 0, but the wait
    // still presents the screen.
    rig.edge.feed(idle());
    EXPECT_EQ(rig.machine.dosInputStatus(), 0);

    // ASSERT rather than EXPECT, since the checks below mean nothing unless a screen has been
    // presented.
    ASSERT_EQ(rig.edge.presents, 1);
    const pc::ScreenView& seen = rig.edge.lastScreen;
    // Only the visible part is handed over: 80 * 25 cells of two bytes, 4000 in all, although the
    // buffer is larger.
    EXPECT_EQ(seen.cells.size(), std::size_t{pc::kColumns * pc::kRows * 2});
    EXPECT_EQ(seen.cells.data(), rig.machine.textBuffer(kMonoSegment).bytes().data());
    // Cell 3,4 lies at byte (3 * 80 + 4) * 2 = 488.
    EXPECT_EQ(seen.cells[TextBuffer::cellOffset(3, 4)], 'K');
    EXPECT_EQ(seen.cursorRow, 3);
    EXPECT_EQ(seen.cursorColumn, 4);
    EXPECT_FALSE(seen.cursorVisible);
    EXPECT_EQ(seen.borderColour, 2);
    EXPECT_TRUE(seen.screenMode);
}

TEST(Present, AnUnchangedScreenIsNotSentAgainAndAChangedOneIs) {
    MachineRig rig;
    rig.machine.biosSetCursorPosition(0, 0, 0);
    // One empty batch for each of the four dosInputStatus calls in this test. Another call added
    // here needs another idle().
    rig.edge.feed(idle() + idle() + idle() + idle());
    rig.machine.dosInputStatus();
    rig.machine.dosInputStatus();
    EXPECT_EQ(rig.edge.presents, 1);
    // A change below row 24 is not on the screen.
    rig.machine.videoWrite(kColourSegment, TextBuffer::cellOffset(25, 0), 'x');
    rig.machine.biosSetCursorShape(0x06, 0x07);
    rig.machine.dosInputStatus();
    EXPECT_EQ(rig.edge.presents, 1);
    // The attribute byte of the last visible cell, byte 3999 of the 4000. Changing the colour
    // alone, at the very end of the screen, must be enough for a new present.
    rig.machine.videoWrite(kColourSegment, TextBuffer::cellOffset(24, 79) + 1, 0x70);
    rig.machine.dosInputStatus();
    EXPECT_EQ(rig.edge.presents, 2);
}

// ---------------------------------------------------------------------------
// Mouse driver

TEST(MouseDriver, ResetAnswersWhetherADriverIsInstalled) {
    MachineRig with;
    EXPECT_EQ(with.machine.mouseReset(), pc::mouse::kInstalled);
    MachineRig without;
    without.edge.mouse = false;
    EXPECT_EQ(without.machine.mouseReset(), 0);
    // Calls are counted whether or not a driver answers them.
    EXPECT_EQ(with.machine.mouseDriverCalls(), 1);
    EXPECT_EQ(without.machine.mouseDriverCalls(), 1);
}

TEST(MouseDriver, PressCountsAreKeptPerButtonUntilQueried) {
    MachineRig rig;
    rig.machine.mouseReset();
    // All four events arrive in one pump, so the driver has to count the presses itself: looking
    // only at the final state would miss the first left click. Neither button is released at the
    // end, so both read as down.
    rig.edge.feed(together({testing_support::Event::press(MouseButton::Left),
                            testing_support::Event::release(MouseButton::Left),
                            testing_support::Event::press(MouseButton::Left),
                            testing_support::Event::press(MouseButton::Right)}));
    rig.machine.dosInputStatus();

    // Asking about the right button returns and clears the right count alone; the left count of 2
    // is still there for the next query. The button state covers both buttons whichever one is
    // asked about.
    const pc::ButtonPress right = rig.machine.mouseButtonPress(pc::mouse::kRightButton);
    EXPECT_EQ(right.pressCount, 1);
    EXPECT_EQ(right.buttonState, pc::mouse::kLeftButtonDown | pc::mouse::kRightButtonDown);
    const pc::ButtonPress left = rig.machine.mouseButtonPress(pc::mouse::kLeftButton);
    EXPECT_EQ(left.pressCount, 2);
    EXPECT_EQ(rig.machine.mouseButtonPress(pc::mouse::kLeftButton).pressCount, 0);
    EXPECT_EQ(rig.machine.mouseButtonPress(pc::mouse::kRightButton).pressCount, 0);

    // A release changes the state but adds no press and is not a driver call.
    rig.machine.mouseRelease(MouseButton::Left);
    EXPECT_EQ(rig.machine.mouseButtonPress(pc::mouse::kLeftButton).buttonState,
              pc::mouse::kRightButtonDown);
    rig.machine.mouseRelease(MouseButton::Right);
    EXPECT_EQ(rig.machine.mouseButtonPress(pc::mouse::kRightButton).buttonState, 0x0000);
    // One reset and six button queries. The events fed in and the two releases do not count.
    EXPECT_EQ(rig.machine.mouseDriverCalls(), 7);
}

TEST(MouseDriver, MotionAccumulatesUntilQueriedThenStartsAgain) {
    MachineRig rig;
    rig.machine.mouseReset();
    rig.machine.mouseMotion(3, -16);
    rig.machine.mouseMotion(-1, 48);
    // The overload without arguments is the program's query: it returns the sums since the last
    // query, here 3 - 1 = 2 and -16 + 48 = 32, and sets them to zero. The one with two arguments
    // is the incoming movement.
    pc::MotionCounters counters = rig.machine.mouseMotion();
    EXPECT_EQ(counters.horizontal, 2);
    EXPECT_EQ(counters.vertical, 32);
    counters = rig.machine.mouseMotion();
    EXPECT_EQ(counters.horizontal, 0);
    EXPECT_EQ(counters.vertical, 0);
}

TEST(MouseDriver, MotionIsClampedToSigned16Bits) {
    MachineRig rig;
    rig.machine.mouseReset();
    for (int i = 0; i < 5; ++i) {
        // Five steps add up to 100000 and -100000, well past what a signed 16-bit counter can
        // report.
        rig.machine.mouseMotion(20000, -20000);
    }
    const pc::MotionCounters counters = rig.machine.mouseMotion();
    EXPECT_EQ(counters.horizontal, 32767);
    EXPECT_EQ(counters.vertical, -32768);
    // A clamped counter comes back from its limit, not from the motion lost past it.
    rig.machine.mouseMotion(40000, 0);
    // The counter stands at 32767 after the first motion, so this gives 32757. Had the sum been
    // kept at 40000 and only cut when read, the answer would be 32767.
    rig.machine.mouseMotion(-10, 0);
    EXPECT_EQ(rig.machine.mouseMotion().horizontal, 32757);
}

TEST(MouseDriver, ResetForgetsPressesButLeavesMotionForTheCallerToDrop) {
    // The events come before the reset on purpose: the press count is cleared by it, while the
    // motion of 64 survives until the first motion query.
    MachineRig rig;
    rig.machine.mousePress(MouseButton::Right);
    rig.machine.mouseMotion(0, 64);
    EXPECT_EQ(rig.machine.mouseReset(), pc::mouse::kInstalled);
    EXPECT_EQ(rig.machine.mouseButtonPress(pc::mouse::kRightButton).pressCount, 0);
    EXPECT_EQ(rig.machine.mouseMotion().vertical, 64);
}

TEST(MouseDriver, WithoutADriverEventsAreLostAndCallsAnswerNothing) {
    MachineRig rig;
    rig.edge.mouse = false;
    EXPECT_EQ(rig.machine.mouseReset(), 0);
    rig.machine.mousePress(MouseButton::Left);
    rig.machine.mouseMotion(5, 5);
    const pc::ButtonPress press = rig.machine.mouseButtonPress(pc::mouse::kLeftButton);
    EXPECT_EQ(press.pressCount, 0);
    EXPECT_EQ(press.buttonState, 0);
    const pc::MotionCounters counters = rig.machine.mouseMotion();
    EXPECT_EQ(counters.horizontal, 0);
    EXPECT_EQ(counters.vertical, 0);
    // The reset and the two queries. The press and the motion reported from outside are not calls
    // to the driver.
    EXPECT_EQ(rig.machine.mouseDriverCalls(), 3);
}

}  // namespace
