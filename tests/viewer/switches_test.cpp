// The command-line switch and the hard copy: every shape of command tail,
// the usage text, the hard-copy stream byte for byte, the answers to the
// printer question, and a printer that fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "support/scenario.h"

namespace {

namespace layout = docimage::layout;
namespace texts = docimage::texts;
using pc::MouseButton;
using namespace testing_support;
using namespace std::string_literals;

// The leading CR LF, the two usage lines and the CR LF between them and the message all count
// towards the expected size, so a lost or doubled line end fails the comparison.
const std::string kUsageOutput = "\r\n"s + std::string(texts::kCreditLine) +
                                 std::string(texts::kSyntaxLine) + "\r\n" +
                                 std::string(texts::kUnknownSwitchMessage);
const std::string kQuestion(texts::kPrinterQuestion);
const std::string kWriteError(texts::kWriteErrorMessage);

// Stores a tail at 80h as DOS leaves it: the length byte, the characters,
// then CR.
void storeTail(docimage::Segment& segment, const std::string& characters) {
    // The count leaves out the closing CR. For " /s" byte 80h is 3, the blank is at 81h, the slash
    // at 82h, the letter at 83h and the CR at 84h.
    segment.setByte(layout::kCommandTailAt, static_cast<uint8_t>(characters.size()));
    for (std::size_t i = 0; i < characters.size(); ++i) {
        segment.setByte(static_cast<uint16_t>(layout::kCommandTailAt + 1 + i),
                        static_cast<uint8_t>(characters[i]));
    }
    // The CR goes right behind the last character, so a short tail puts it where a slash or a
    // letter would otherwise stand. The cases "x" and " /" depend on that.
    segment.setByte(static_cast<uint16_t>(layout::kCommandTailAt + 1 + characters.size()), '\r');
}

// --- The tail -------------------------------------------------------------------

enum class Outcome { NoSwitch, DosOutput, RetraceWait, Pause, HardCopy, Usage };

struct TailCase {
    std::string characters;
    Outcome outcome;
};

// The slash counts at 82h and the letter at 83h, in small form. "/s" and "  /s" shift both by one
// place and end in the usage text, while " /sx" and " /s /c" pass because what follows the letter
// changes nothing.
const TailCase kTailCases[] = {
    {"", Outcome::NoSwitch},        {" ", Outcome::NoSwitch},
    {"x", Outcome::Usage},  // the byte at 82h is the CR
    {"  ", Outcome::Usage},         {" /s", Outcome::DosOutput},
    {"\t/s", Outcome::DosOutput},  // the first character is not tested
    {" /c", Outcome::RetraceWait},  {" /p", Outcome::Pause},
    {" /h", Outcome::HardCopy},     {" /S", Outcome::Usage},
    {"/s", Outcome::Usage},         {"  /s", Outcome::Usage},
    {" /", Outcome::Usage},  // the byte at 83h is the CR
    {" /s /c", Outcome::DosOutput}, {" /sx", Outcome::DosOutput},
    {" /x", Outcome::Usage},        {" /H", Outcome::Usage},
};

// Starts from a default RunMode and changes just the flags a switch touches, so comparing all
// three flags also shows that a switch leaves the others alone.
viewer::RunMode modeFor(Outcome outcome) {
    viewer::RunMode mode;
    switch (outcome) {
        case Outcome::DosOutput:
            mode.directVideo = 0;
            break;
        case Outcome::RetraceWait:
            // Zero turns the wait on: clearTextArea and drawLineDirect call waitRetrace when this
            // flag is 0.
            mode.noRetraceWait = 0;
            break;
        // Pause sets two flags, since it also gives up direct video. Checking pauseMode alone
        // would not notice a page still drawn straight into the buffer.
        case Outcome::Pause:
            mode.pauseMode = 1;
            mode.directVideo = 0;
            break;
        // The usage text and the hard copy end the program without a change of mode, so they
        // expect the defaults, as a tail without a switch does.
        default:
            break;
    }
    return mode;
}

TEST(ReadSwitch, EveryShapeOfTail) {
    for (const TailCase& c : kTailCases) {
        SCOPED_TRACE("tail \"" + c.characters + "\"");
        // A fresh scenario for each tail: readSwitch changes the mode and may end the program, and
        // neither may carry over into the next case.
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
        // With standard output off the console, the output is collected in stdoutBytes; the tests
        // that leave it on the console read lineModeBytes instead.
        s->edge.consoleStdout = false;
        storeTail(s->segment, c.characters);
        // No key is scripted: the hard-copy question ends on the end of input.
        const auto end = s->call([](viewer::Viewer& v) { v.readSwitch(); });

        const viewer::RunMode expected = modeFor(c.outcome);
        EXPECT_EQ(s->viewer.mode.directVideo, expected.directVideo);
        EXPECT_EQ(s->viewer.mode.noRetraceWait, expected.noRetraceWait);
        EXPECT_EQ(s->viewer.mode.pauseMode, expected.pauseMode);
        switch (c.outcome) {
            case Outcome::Usage:
                // ASSERT rather than EXPECT because end is dereferenced next. A failure here
                // leaves the whole test, so the tails after this one are not tried.
                ASSERT_TRUE(end.has_value());
                EXPECT_FALSE(end->byBreak);
                EXPECT_EQ(s->edge.stdoutBytes, kUsageOutput);
                break;
            case Outcome::HardCopy:
                // That the call ended is enough here. The end comes from the input running out at
                // the question, so how it ended is not checked.
                ASSERT_TRUE(end.has_value());
                EXPECT_EQ(s->edge.stdoutBytes, kQuestion);
                break;
            // A mode switch, or none, lets readSwitch return: no program end is handed back and
            // nothing is written.
            default:
                EXPECT_FALSE(end.has_value());
                EXPECT_EQ(s->edge.stdoutBytes, "");
                break;
        }
    }
}

// Here the scenario gets a list of arguments instead of bytes stored by hand. With "/c" and "/s"
// together the first one decides, as in the stored tail " /s /c".
TEST(ReadSwitch, OrdinaryArgumentsThroughTheCommandTail) {
    const std::vector<std::pair<std::vector<std::string>, viewer::RunMode>> cases = {
        {{}, modeFor(Outcome::NoSwitch)},
        {{"/s"}, modeFor(Outcome::DosOutput)},
        {{"/c"}, modeFor(Outcome::RetraceWait)},
        {{"/p"}, modeFor(Outcome::Pause)},
        {{"/c", "/s"}, modeFor(Outcome::RetraceWait)},
    };
    for (const auto& [arguments, mode] : cases) {
        SCOPED_TRACE(arguments.empty() ? "none" : arguments[0]);
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3),
                                            pc::DisplayConfig{}, arguments);
        EXPECT_FALSE(s->call([](viewer::Viewer& v) { v.readSwitch(); }));
        EXPECT_EQ(s->viewer.mode.directVideo, mode.directVideo);
        EXPECT_EQ(s->viewer.mode.noRetraceWait, mode.noRetraceWait);
        EXPECT_EQ(s->viewer.mode.pauseMode, mode.pauseMode);
    }
}

// --- The usage path ---------------------------------------------------------------

// The whole program with an unknown switch: the texts at the cursor DOS left,
// nothing cleared, filled or set, the cursor shape as it was, exit code 0.
TEST(UsagePath, UnknownSwitchLeavesTheScreenAsItWas) {
    pc::DisplayConfig config;
    config.cursorRow = 3;
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3), config,
                                        std::vector<std::string>{"/x"});
    const pc::ProgramEnded end = s->run();
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(end.byBreak);
    EXPECT_EQ(s->edge.lineModeBytes, kUsageOutput);
    // The message is 18 characters; the other 211 are the leading CR LF, the two usage lines and
    // the CR LF after them.
    EXPECT_EQ(kUsageOutput.size(), 211u + 18u);
    EXPECT_FALSE(s->machine.screenMode());
    EXPECT_EQ(s->machine.borderWrites(), 0);
    EXPECT_EQ(s->machine.modeControlWrites(), 0);
    EXPECT_EQ(s->screen().text(0), std::string(80, ' '));
    EXPECT_EQ(s->screen().text(3), std::string(80, ' '));  // the CR LF first
    // Skipping two characters drops the leading CR LF, which moved the cursor from row 3 to row 4.
    // The next 80 characters then fill that row.
    EXPECT_EQ(s->screen().text(4), kUsageOutput.substr(2, 80));
    const pc::CursorInfo cursor = s->machine.biosReadCursor(0);
    EXPECT_EQ(cursor.startLine, config.cursorStart);
    EXPECT_EQ(cursor.endLine, config.cursorEnd);
    EXPECT_EQ(cursor.row, 7);  // right after "Unknown Parameter." on its line
    EXPECT_EQ(cursor.column, texts::kUnknownSwitchMessage.size());
}

// The texts go out by the counts stored after them.
TEST(UsagePath, WritesByTheStoredCounts) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->edge.consoleStdout = false;
    // Cuts the usage text to its first two bytes, the CR LF, and the message to "Unknown". Code
    // that used fixed lengths would still write all 229 bytes.
    s->segment.setWord(layout::kUsageTextCountAt, 2);
    s->segment.setWord(layout::kUnknownSwitchMessageCountAt, 7);
    storeTail(s->segment, " /?");
    s->call([](viewer::Viewer& v) { v.readSwitch(); });
    EXPECT_EQ(s->edge.stdoutBytes, "\r\nUnknown");
}

// --- The hard copy ------------------------------------------------------------------

// TABs, a chapter mark and a mark byte, which the hard copy keeps as stored.
docimage::Document hardCopyDocument() {
    // The s suffix keeps the 00h inside the third record; a plain literal would end there. A hex
    // escape takes in all hex digits that follow, so the letter after \xE0 must not be one of a to
    // f.
    return {"DAY99.TXT",
            {"\t\t\t\t    June 17", " ", "\t \0Psalms  1"s, " ",
             "\t   1. Blessed \xE0is\xE0 the man", "\t  that walketh", " "}};
}

// Builds the expected bytes from the document itself. TABs stay single bytes, unlike in
// writeAllLines, which expands them.
std::string hardCopyStream(const docimage::Document& document) {
    std::string out;
    for (const std::string& line : document.lines) {
        out += line + "\r\n";
    }
    return out + "\x0C\x0C";
}

std::unique_ptr<Scenario> hardCopyRun(const Script& keys) {
    auto s = std::make_unique<Scenario>(hardCopyDocument(), pc::DisplayConfig{},
                                        std::vector<std::string>{"/h"});
    // The keys must be queued before run, or the question would meet the end of the input.
    s->edge.feed(keys);
    return s;
}

struct AnswerCase {
    const char* name;
    Script keys;
    bool yes;
};

// An extended key has its scan code in the low byte, the one byte answersYes tests, which is why
// Alt-2 and Shift-F6 print. A click or a mouse movement also ends the question, as a no.
const AnswerCase kAnswerCases[] = {
    {"y", chr('y'), true},
    {"Y", chr('Y'), true},
    {"Alt-2", ext(pc::scan::kAlt2), true},
    {"Shift-F6", ext(pc::scan::kShiftF6), true},
    {"n", chr('n'), false},
    {"Enter", chr(pc::kCarriageReturn), false},
    {"ESC", chr(pc::kEsc), false},
    {"left click", click(MouseButton::Left), false},
    {"right click", click(MouseButton::Right), false},
    {"mouse moved down", motion(0, 40), false},
    {"mouse moved up", motion(0, -40), false},
};

TEST(HardCopy, AnswersToThePrinterQuestion) {
    const std::string stream = hardCopyStream(hardCopyDocument());
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        auto s = hardCopyRun(c.keys);
        const pc::ProgramEnded end = s->run();
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_FALSE(end.byBreak);
        EXPECT_EQ(s->edge.printer.bytes, c.yes ? stream : "");
        EXPECT_EQ(s->edge.lineModeBytes, kQuestion);
        // Shows that the answer was really read: a run that ended without waiting for it would
        // leave the batch queued.
        EXPECT_EQ(s->edge.pendingBatches(), 0u);
    }
}

TEST(HardCopy, StreamIsEveryRecordAsStoredWithLineEndsAndTwoFormFeeds) {
    const docimage::Document document = hardCopyDocument();
    auto s = hardCopyRun(chr('y'));
    s->run();
    const std::string& printed = s->edge.printer.bytes;
    const std::size_t recordBytes =
        std::accumulate(document.lines.begin(), document.lines.end(), std::size_t{0},
                        [](std::size_t sum, const std::string& line) { return sum + line.size(); });
    // The seven records hold 72 bytes; with 14 for the line ends and 2 for the form feeds the
    // stream is 88 bytes.
    EXPECT_EQ(printed.size(), recordBytes + 2 * document.lines.size() + 2);
    EXPECT_EQ(printed.substr(0, 17), "\t\t\t\t    June 17\r\n");
    // The suffix matters for the search text too: without it the search would stop at the 00h and
    // look for a TAB and a blank.
    EXPECT_NE(printed.find("\t \0Psalms  1\r\n"s), std::string::npos);
    EXPECT_NE(printed.find("\xE0is\xE0"), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 5), " \r\n\x0C\x0C");
    EXPECT_EQ(s->viewer.view.lineCounter, document.lines.size());
}

// The question stands at the cursor DOS left, the screen is never cleared or
// reset, and the cursor shows in its saved shape while the copy is made.
TEST(HardCopy, QuestionAtTheShellCursorWithTheCursorShown) {
    pc::DisplayConfig config;
    config.cursorRow = 6;
    config.cursorColumn = 4;
    auto s = std::make_unique<Scenario>(hardCopyDocument(), config, std::vector<std::string>{"/h"});
    s->edge.feed(chr('y'));
    // No cursor has this shape, so the comparison below also fails when the printer is never
    // written to.
    std::pair<int, int> shapeWhilePrinting{-1, -1};
    s->edge.printer.onWrite = [&] {
        const pc::CursorInfo cursor = s->machine.biosReadCursor(0);
        shapeWhilePrinting = {cursor.startLine, cursor.endLine};
    };
    s->run();
    EXPECT_EQ(shapeWhilePrinting, std::make_pair(int{config.cursorStart}, int{config.cursorEnd}));
    // The padding is an unsigned difference, so the question must fit in the 76 columns right of
    // the cursor.
    EXPECT_EQ(s->screen().text(6),
              std::string(4, ' ') + kQuestion + std::string(80 - 4 - kQuestion.size(), ' '));
    EXPECT_EQ(s->machine.biosReadCursor(0).row, 6);
    // The cursor stays right behind the question, so the typed y is not echoed.
    EXPECT_EQ(s->machine.biosReadCursor(0).column, 4 + kQuestion.size());
    EXPECT_FALSE(s->machine.screenMode());
    EXPECT_EQ(s->machine.borderWrites(), 0);
    EXPECT_EQ(s->machine.modeControlWrites(), 0);
}

// A printer that fails stops the copy at the failed write and says so.
struct PrinterFault {
    const char* name;
    ScriptedPrinter printer;
    std::size_t bytesKept;  // what reached the printer before the failure
};

using Mode = ScriptedPrinter::Mode;

// 15 bytes: four TABs, four blanks and seven characters. With its line end the first line takes
// 17.
const std::size_t kFirstLine = std::string("\t\t\t\t    June 17").size();

// The number after the mode is how many writes succeed first. A line takes two, its text and its
// line end, so 2 lets one line through and 2 * 7 all seven, leaving 86 of the 88 bytes. The short
// write loses one byte of the first text and keeps 14.
const PrinterFault kPrinterFaults[] = {
    {"failing", {Mode::Fails}, 0},
    {"closed", {Mode::Closed}, 0},
    {"failing after the first line and its line end", {Mode::Fails, 2}, kFirstLine + 2},
    {"taking fewer bytes than asked", {Mode::WritesShort, 0}, kFirstLine - 1},
    {"failing at the form feeds",
     {Mode::Fails, 2 * 7},
     hardCopyStream(hardCopyDocument()).size() - 2},
};

TEST(HardCopy, AFailedPrinterWriteStopsTheCopyWithTheWriteError) {
    for (const PrinterFault& c : kPrinterFaults) {
        SCOPED_TRACE(c.name);
        auto s = hardCopyRun(chr('y'));
        s->edge.consoleStdout = false;
        s->edge.printer = c.printer;
        const pc::ProgramEnded end = s->run();
        // A write error still ends with exit code 0, so the message is what tells it from a
        // finished copy.
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_FALSE(end.byBreak);
        EXPECT_EQ(s->edge.stdoutBytes, kQuestion + kWriteError);
        // The printer must hold an exact prefix of the full stream: nothing may be sent after the
        // failed write.
        EXPECT_EQ(s->edge.printer.bytes, hardCopyStream(hardCopyDocument()).substr(0, c.bytesKept));
        EXPECT_EQ(s->machine.borderWrites(), 0);
        const pc::CursorInfo cursor = s->machine.biosReadCursor(0);
        EXPECT_EQ(cursor.startLine, s->machine.config().cursorStart);
        EXPECT_EQ(cursor.endLine, s->machine.config().cursorEnd);
    }
}

}  // namespace
