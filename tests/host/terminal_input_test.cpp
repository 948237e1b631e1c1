/*
 * Checks how bytes read from a terminal turn into PC key and mouse events, and how the end of a
 * device answer is found in such bytes. Tables pair raw bytes with the events expected; each row
 * is decoded twice with fresh decoders, once fed whole and once byte by byte, and both runs must
 * agree. Feeding returns the events that are already certain, while flushing stands for a pause in
 * typing and settles what is still held back. Separate tests pin down that timing by looking at
 * the decoder between calls. The answer watch is driven on its own, one byte per call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminalinput.h"
#include "support/bytes.h"

using host::DeviceAnswerWatch;
using host::MouseReport;
using host::PcKey;
using host::TerminalEvent;
using host::TerminalInput;
using pc::MouseButton;

namespace host {

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// TerminalEvent; in the unnamed namespace below it would not be found for failure messages.
void PrintTo(const TerminalEvent& e, std::ostream* os) {
    if (e.kind == TerminalEvent::Kind::Key) {
        *os << "key";
        // Hex is switched off again after each byte because the stream keeps the setting, and
        // whatever is printed next would otherwise come out in hex too.
        for (const uint8_t b : e.key.view()) {
            *os << ' ' << std::hex << static_cast<int>(b) << std::dec;
        }
        return;
    }
    *os << "mouse action " << static_cast<int>(e.mouse.action) << " button "
        << static_cast<int>(e.mouse.button) << " at " << e.mouse.row << ',' << e.mouse.column;
}

}  // namespace host

namespace {

using Action = MouseReport::Action;
using testing_support::bytesOf;

// What the terminal input makes of bytes that arrive at once, then a pause.
std::vector<TerminalEvent> decodeWhole(const std::string& bytes) {
    TerminalInput input;
    std::vector<TerminalEvent> events = input.feed(bytesOf(bytes));
    // Without this flush a trailing ESC or an unfinished sequence would stay inside the decoder,
    // and cases such as escapeAlone would see no event.
    for (const TerminalEvent& e : input.flush()) {
        events.push_back(e);
    }
    return events;
}

// The same bytes arriving one at a time, without a pause between them.
std::vector<TerminalEvent> decodeByteByByte(const std::string& bytes) {
    TerminalInput input;
    std::vector<TerminalEvent> events;
    for (char c : bytes) {
        // The one-byte string is built by count, so a NUL byte is fed as a byte and not lost as a
        // string terminator.
        for (const TerminalEvent& e : input.feed(bytesOf(std::string(1, c)))) {
            events.push_back(e);
        }
    }
    for (const TerminalEvent& e : input.flush()) {
        events.push_back(e);
    }
    return events;
}

TerminalEvent ch(uint8_t c) {
    return TerminalEvent::ofKey(PcKey::character(c));
}
// A scan code and a character of the same value are different keys: byte 00h is expected as
// ext(0x03), byte 03h as ch(0x03).
TerminalEvent ext(uint8_t scanCode) {
    return TerminalEvent::ofKey(PcKey::extended(scanCode));
}
// Row comes before column and both count from 0, the reverse order of the terminal's reports.
// Motion and wheel cases name no button, so they expect Left in the event.
TerminalEvent mouse(Action action, int row, int column, MouseButton button = MouseButton::Left) {
    return TerminalEvent::ofMouse({action, button, row, column});
}

struct InputCase {
    const char* name;
    std::string bytes;
    std::vector<TerminalEvent> events;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest makes this part of the test's name, so each row name must be unique within its table
// and hold only letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<InputCase>& info) {
    return info.param.name;
}

class TerminalInputTable : public testing::TestWithParam<InputCase> {};

TEST_P(TerminalInputTable, GivesThePcKeysWholeOrByteByByte) {
    const InputCase& c = GetParam();
    EXPECT_EQ(decodeWhole(c.bytes), c.events) << "arriving whole";
    EXPECT_EQ(decodeByteByByte(c.bytes), c.events) << "arriving byte by byte";
}

// Literals are split after an escape such as \xc3 when the next character is a hex digit, since
// "\xc3a" would read as one escape. A character without a CP437 form gives no event, and a broken
// UTF-8 sequence is dropped without taking the following letter with it.
const InputCase kCharacterCases[] = {
    {"letter", "a", {ch('a')}},
    {"enter", "\r", {ch(0x0D)}},
    {"tab", "\t", {ch(0x09)}},
    {"backspaceAsDel", "\x7f", {ch(0x08)}},
    {"backspaceAsBs", "\b", {ch(0x08)}},
    {"ctrlC", "\x03", {ch(0x03)}},
    {"nulIsCtrl2", std::string(1, '\0'), {ext(0x03)}},
    {"escapeAlone", "\x1b", {ch(0x1B)}},
    {"escapeTwice", "\x1b\x1b", {ch(0x1B), ch(0x1B)}},
    {"textRun", "y#", {ch('y'), ch('#')}},
    {"utf8Accented", "\xc3\xa9", {ch(0x82)}},
    {"utf8BoxDrawing", "\xe2\x94\x80", {ch(0xC4)}},
    {"utf8NotInCp437", "\xe2\x82\xac", {}},
    {"utf8FourBytes", "\xf0\x9f\x98\x80x", {ch('x')}},
    {"utf8StrayLead",
     "\xc3"
     "a",
     {ch('a')}},
    {"utf8InvalidByte",
     "\xff"
     "b",
     {ch('b')}},
    {"utf8CutAtEnd", "\xe2\x94", {}},
};
INSTANTIATE_TEST_SUITE_P(Characters, TerminalInputTable, testing::ValuesIn(kCharacterCases),
                         caseName);

// The second parameter of a sequence is 1 plus the modifier bits: Shift 1, Alt 2, Ctrl 4. So 17;2
// is Shift-F6 and gives 59h instead of 40h, and 1;7 is Alt with Ctrl, where the Alt code 98h is
// expected.
const InputCase kNamedKeyCases[] = {
    {"up", "\x1b[A", {ext(0x48)}},
    {"down", "\x1b[B", {ext(0x50)}},
    {"right", "\x1b[C", {ext(0x4D)}},
    {"left", "\x1b[D", {ext(0x4B)}},
    {"upApplicationMode", "\x1bOA", {ext(0x48)}},
    {"homeLetter", "\x1b[H", {ext(0x47)}},
    {"endLetter", "\x1b[F", {ext(0x4F)}},
    {"homeApplicationMode", "\x1bOH", {ext(0x47)}},
    {"homeVt220", "\x1b[1~", {ext(0x47)}},
    {"endVt220", "\x1b[4~", {ext(0x4F)}},
    {"homeRxvt", "\x1b[7~", {ext(0x47)}},
    {"endRxvt", "\x1b[8~", {ext(0x4F)}},
    {"insert", "\x1b[2~", {ext(0x52)}},
    {"delete", "\x1b[3~", {ext(0x53)}},
    {"pageUp", "\x1b[5~", {ext(0x49)}},
    {"pageDown", "\x1b[6~", {ext(0x51)}},
    {"f1", "\x1bOP", {ext(0x3B)}},
    {"f2", "\x1bOQ", {ext(0x3C)}},
    {"f3", "\x1bOR", {ext(0x3D)}},
    {"f4", "\x1bOS", {ext(0x3E)}},
    {"f1Numbered", "\x1b[11~", {ext(0x3B)}},
    {"f5", "\x1b[15~", {ext(0x3F)}},
    {"f6", "\x1b[17~", {ext(0x40)}},
    {"f7", "\x1b[18~", {ext(0x41)}},
    {"f8", "\x1b[19~", {ext(0x42)}},
    {"f9", "\x1b[20~", {ext(0x43)}},
    {"f10", "\x1b[21~", {ext(0x44)}},
    {"f11", "\x1b[23~", {ext(0x85)}},
    {"f12", "\x1b[24~", {ext(0x86)}},
    {"f1LinuxConsole", "\x1b[[A", {ext(0x3B)}},
    {"f5LinuxConsole", "\x1b[[E", {ext(0x3F)}},
    {"shiftF6", "\x1b[17;2~", {ext(0x59)}},
    {"shiftF6LinuxConsole", "\x1b[29~", {ext(0x59)}},
    {"shiftF1", "\x1b[1;2P", {ext(0x54)}},
    {"shiftF1OldXterm", "\x1bO2P", {ext(0x54)}},
    {"shiftF12", "\x1b[24;2~", {ext(0x88)}},
    {"ctrlF1", "\x1b[1;5P", {ext(0x5E)}},
    {"altF1", "\x1b[1;3P", {ext(0x68)}},
    {"shiftUpIsUp", "\x1b[1;2A", {ext(0x48)}},
    {"ctrlLeft", "\x1b[1;5D", {ext(0x73)}},
    {"ctrlPageDown", "\x1b[6;5~", {ext(0x76)}},
    {"altBeatsCtrl", "\x1b[1;7A", {ext(0x98)}},
    {"altKeypadCentreGivesNothing", "\x1b[1;3E", {}},
    {"shiftTab", "\x1b[Z", {ext(0x0F)}},
    {"keypadEnter", "\x1bOM", {ch(0x0D)}},
    {"keypadDigit", "\x1bOp", {ch('0')}},
    {"twoKeysAtOnce", "\x1b[6~\x1b[A", {ext(0x51), ext(0x48)}},
};
INSTANTIATE_TEST_SUITE_P(NamedKeys, TerminalInputTable, testing::ValuesIn(kNamedKeyCases),
                         caseName);

// ESC O also begins sequences such as F1's ESC O P, so altO becomes a key only at the flush. Upper
// and lower case letters give the same Alt code.
const InputCase kAltCases[] = {
    {"altF",
     "\x1b"
     "f",
     {ext(0x21)}},
    {"altShiftF",
     "\x1b"
     "F",
     {ext(0x21)}},
    {"altH", "\x1bh", {ext(0x23)}},
    {"altX", "\x1bx", {ext(0x2D)}},
    {"altQ", "\x1bq", {ext(0x10)}},
    {"altM", "\x1bm", {ext(0x32)}},
    {"altO", "\x1bO", {ext(0x18)}},
    {"alt1",
     "\x1b"
     "1",
     {ext(0x78)}},
    {"alt2",
     "\x1b"
     "2",
     {ext(0x79)}},
    {"alt0",
     "\x1b"
     "0",
     {ext(0x81)}},
    {"altEquals", "\x1b=", {ext(0x83)}},
    {"altPunctuationGivesNothing", "\x1b!", {}},
    {"altAccentedGivesNothing", "\x1b\xc3\xa9", {}},
    {"altThenKey",
     "\x1b"
     "fa",
     {ext(0x21), ch('a')}},
};
INSTANTIATE_TEST_SUITE_P(Alt, TerminalInputTable, testing::ValuesIn(kAltCases), caseName);

// An unknown sequence must be swallowed up to its final byte, so that none of it shows up as typed
// text. The forty-digit parameter is too large for any built-in integer, yet the key after it must
// still arrive. A control byte inside a sequence ends it and counts as a key itself.
const InputCase kJunkCases[] = {
    {"unknownNumbered", "\x1b[99~a", {ch('a')}},
    {"focusReport", "\x1b[I", {}},
    {"privateReply",
     "\x1b[?1;2c"
     "b",
     {ch('b')}},
    {"brokenByControl", "\x1b[1\x01", {ch(0x01)}},
    {"hugeParameter", "\x1b[" + std::string(40, '1') + "~c", {ch('c')}},
    {"cutShortAtPause", "\x1b[1;", {}},
    {"introducerAtPause", "\x1b[", {}},
};
INSTANTIATE_TEST_SUITE_P(Junk, TerminalInputTable, testing::ValuesIn(kJunkCases), caseName);

// Each value travels as one byte with 32 added, and the position counts from 1, hence 33 for
// arguments that count from 0. Column 9 and row 4 become bytes 42 and 37. A column above 222 would
// not fit in the byte.
std::string legacyMouse(int code, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + column) +
           static_cast<char>(33 + row);
}

// Reports give column then row, from 1: 0;10;5 means row 4, column 9. The old form's release code
// 3 does not tell which button, hence ReleaseAll. In legacyFarColumn the column byte is E8h, which
// must be taken as a number and not as the start of a UTF-8 character.
const InputCase kMouseCases[] = {
    {"sgrLeftPress", "\x1b[<0;10;5M", {mouse(Action::Press, 4, 9)}},
    {"sgrLeftRelease", "\x1b[<0;10;5m", {mouse(Action::Release, 4, 9)}},
    {"sgrRightPress", "\x1b[<2;1;1M", {mouse(Action::Press, 0, 0, MouseButton::Right)}},
    {"sgrMotion", "\x1b[<35;3;7M", {mouse(Action::Motion, 6, 2)}},
    {"sgrDrag", "\x1b[<32;4;4M", {mouse(Action::Motion, 3, 3)}},
    {"sgrWheelUp", "\x1b[<64;1;2M", {mouse(Action::WheelUp, 1, 0)}},
    {"sgrWheelDown", "\x1b[<65;1;2M", {mouse(Action::WheelDown, 1, 0)}},
    {"sgrMiddleIsMotion", "\x1b[<1;5;5M", {mouse(Action::Motion, 4, 4)}},
    {"sgrShiftedPress", "\x1b[<4;2;2M", {mouse(Action::Press, 1, 1)}},
    {"sgrBeyond223", "\x1b[<0;300;250M", {mouse(Action::Press, 249, 299)}},
    {"legacyLeftPress", legacyMouse(0, 9, 4), {mouse(Action::Press, 4, 9)}},
    {"legacyRelease", legacyMouse(3, 9, 4), {mouse(Action::ReleaseAll, 4, 9)}},
    {"legacyWheelDown", legacyMouse(65, 0, 0), {mouse(Action::WheelDown, 0, 0)}},
    {"legacyFarColumn", legacyMouse(0, 199, 2), {mouse(Action::Press, 2, 199)}},
    {"mouseThenKey", "\x1b[<65;1;1Mq", {mouse(Action::WheelDown, 0, 0), ch('q')}},
};
INSTANTIATE_TEST_SUITE_P(Mouse, TerminalInputTable, testing::ValuesIn(kMouseCases), caseName);

// An ESC with nothing after it waits: only the pause makes it the ESC key,
// so the start of a sequence is never taken for ESC.
TEST(TerminalInputTiming, AnEscapeWaitsForThePause) {
    TerminalInput input;
    EXPECT_TRUE(input.feed(bytesOf("a\x1b")) == std::vector<TerminalEvent>{ch('a')});
    EXPECT_TRUE(input.waiting());
    EXPECT_EQ(input.flush(), std::vector<TerminalEvent>{ch(0x1B)});
    EXPECT_FALSE(input.waiting());
    // The first flush used up the ESC, so a second pause must not give the key again.
    EXPECT_TRUE(input.flush().empty());
}

TEST(TerminalInputTiming, ASequenceSplitAcrossReadsIsOneKey) {
    TerminalInput input;
    EXPECT_TRUE(input.feed(bytesOf("\x1b[17")).empty());
    EXPECT_TRUE(input.waiting());
    // The parameter begun in the first read has to survive until the second: 17 and ;2~ together
    // are Shift-F6. The final byte completes the key, so no flush is needed.
    EXPECT_EQ(input.feed(bytesOf(";2~")), std::vector<TerminalEvent>{ext(0x59)});
    EXPECT_FALSE(input.waiting());
}

// After the pause has made an ESC of it, what follows is a key of its own.
TEST(TerminalInputTiming, ACharacterAfterThePauseIsNotAlt) {
    TerminalInput input;
    EXPECT_TRUE(input.feed(bytesOf("\x1b")).empty());
    EXPECT_EQ(input.flush(), std::vector<TerminalEvent>{ch(0x1B)});
    // Fed without the flush in between, the same two bytes would be Alt-F, as the case altF
    // expects.
    EXPECT_EQ(input.feed(bytesOf("f")), std::vector<TerminalEvent>{ch('f')});
}

// The watch for the answer to the device query: where in the bytes the
// answer ends (npos when it has not), with mouse reports and keys before it.
struct AnswerCase {
    const char* name;
    std::string bytes;
    std::size_t answerEnd;
};

// The end is a count of bytes that includes the final c: two mouse reports of 11 bytes and an
// answer of 9 give 31. In insideACutSequence a new ESC starts over in the middle of an unfinished
// report, 7 + 7 = 14. A c counts only when it closes a sequence opened with ESC [ ?.
const AnswerCase kAnswerCases[] = {
    {"xterm", "\x1b[?1;2c", 7},
    {"afterMouseReports", "\x1b[<35;10;5M\x1b[<35;11;5M\x1b[?62;22c", 31},
    {"afterALegacyReport", "\x1b[M#!!\x1b[?6c", 11},
    {"insideACutSequence", "\x1b[<35;1\x1b[?1;2c", 14},
    {"noQuestionMark", "\x1b[1;2c", std::string::npos},
    {"aKeyIsNoAnswer", "\x1b[6~c", std::string::npos},
    {"unfinished", "\x1b[?1;2", std::string::npos},
    {"plainC", "c?c", std::string::npos},
};

class DeviceAnswerTable : public testing::TestWithParam<AnswerCase> {};

TEST_P(DeviceAnswerTable, EndsWhereTheAnswerEnds) {
    const AnswerCase& c = GetParam();
    DeviceAnswerWatch watch;
    std::size_t end = std::string::npos;
    // The watch keeps its place between calls, so the bytes go in order to a single watch, and the
    // loop stops at the first answer.
    for (std::size_t i = 0; i < c.bytes.size() && end == std::string::npos; ++i) {
        if (watch.take(static_cast<uint8_t>(c.bytes[i]))) {
            end = i + 1;
        }
    }
    EXPECT_EQ(end, c.answerEnd);
}

INSTANTIATE_TEST_SUITE_P(Answers, DeviceAnswerTable, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
