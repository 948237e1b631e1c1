// Export to a file and printing: the bytes written, the questions, what each
// answer leads to, and every way a write can fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "support/files.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
namespace layout = docimage::layout;
namespace scan = pc::scan;
namespace texts = docimage::texts;
using pc::MouseButton;
using namespace testing_support;
using Mode = ScriptedPrinter::Mode;
using namespace std::string_literals;

constexpr char kExportName[] = "DAY99.TXT";
constexpr uint16_t kStartTop = 24;  // the tests of answers start on the second page

// A day's shape in small: a date line, blank lines stored as one blank, a
// chapter heading with its 00h mark, verse lines opening with a TAB, a TAB
// inside and at the end of a line, a mark byte; then numbered lines so that
// the document has three pages.
docimage::Document fixtureDocument() {
    docimage::Document document{kExportName,
                                {
                                    "\t\t\t\t     June 9",
                                    " ",
                                    "\t \0Psalms  1"s,
                                    " ",
                                    "\t   1. Blessed is the man that walketh not",
                                    "\t  in the counsel of the ungodly,",
                                    "ab\tcd\t",
                                    "x\xE0y",
                                }};
    for (int line = static_cast<int>(document.lines.size()); line < 60; ++line) {
        document.lines.push_back("Line " + std::to_string(line));
    }
    return document;
}

// What the file and the printer must receive: each line with every TAB as
// 8 blanks, then CR LF; nothing else.
std::string expectedText(const docimage::Document& document) {
    std::string out;
    for (const std::string& line : document.lines) {
        for (char c : line) {
            out += c == '\t' ? std::string(8, ' ') : std::string(1, c);
        }
        out += "\r\n";
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A screen row as direct drawing shows the line: its text, then the 00h
// characters that the direct clear of the page area leaves.
std::string pageRow(const std::string& text) {
    return text + std::string(80 - text.size(), '\0');
}

// ---------------------------------------------------------------------------
// The bytes written.

TEST(ExportFile, HoldsEveryLineExpandedEachEndedByCrLf) {
    ScratchDirectory scratch;
    const docimage::Document document = fixtureDocument();
    // An older, longer file of the same name is replaced, not overwritten in part.
    writeFile(kExportName, std::string(4096, 'z'));
    Scenario s(document);
    s.edge.feed(ext(scan::kAltF) + chr('y') + chr(pc::kEsc));

    const pc::ProgramEnded end = s.run();

    EXPECT_FALSE(end.byBreak);
    const std::string file = fileText(kExportName);
    EXPECT_EQ(file, expectedText(document));
    EXPECT_EQ(file.find('\t'), std::string::npos);
    EXPECT_NE(file.find("        \0Psalms  1\r\n"s), std::string::npos);
    EXPECT_EQ(scratch.contents(), std::set<std::string>{kExportName});
}

TEST(ExportFile, YesHandsBackZeroWithBothFlagsSetAndTheFileClosed) {
    ScratchDirectory scratch;
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.feed(chr('y'));
    viewer::KeyCode answer = 0xFFFF;

    EXPECT_FALSE(s.call([&](viewer::Viewer& v) {
        v.startViewer();
        v.view.redrawPending = 0;
        answer = v.exportText();
    }));

    EXPECT_EQ(answer, 0x0000);
    EXPECT_EQ(s.viewer.view.redrawPending, 1);
    EXPECT_EQ(s.viewer.view.forceRedraw, 1);
    EXPECT_EQ(s.viewer.view.lineCounter, document.lines.size());
    EXPECT_EQ(s.machine.openFiles(), 0u);
    EXPECT_EQ(fileText(kExportName), expectedText(document));
}

TEST(ExportFile, SecondExportCreatesTheFileAgainWithTheSameBytes) {
    ScratchDirectory scratch;
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.feed(chr('y') + chr('y'));

    EXPECT_FALSE(s.call([&](viewer::Viewer& v) {
        v.startViewer();
        v.exportText();
        fs::remove(kExportName);
        v.exportText();
    }));

    EXPECT_EQ(fileText(kExportName), expectedText(document));
    EXPECT_EQ(s.viewer.header().exportName(), kExportName);
}

TEST(PrintStream, IsTheExportFileByteForByte) {
    ScratchDirectory scratch;
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.feed(ext(scan::kAltH) + chr('y') + ext(scan::kAltF) + chr('y') + chr(pc::kEsc));

    s.run();

    EXPECT_EQ(s.edge.printer.bytes, expectedText(document));
    EXPECT_EQ(fileText(kExportName), s.edge.printer.bytes);
}

TEST(PrintStream, YesHandsBackTheLastLineEndCountWithBothFlagsSet) {
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.feed(chr('y'));
    viewer::KeyCode answer = 0xFFFF;

    EXPECT_FALSE(s.call([&](viewer::Viewer& v) {
        v.startViewer();
        v.view.redrawPending = 0;
        answer = v.printText();
    }));

    EXPECT_EQ(answer, 0x0002);
    EXPECT_EQ(s.viewer.view.redrawPending, 1);
    EXPECT_EQ(s.viewer.view.forceRedraw, 1);
    EXPECT_EQ(s.viewer.view.lineCounter, document.lines.size());
}

// ---------------------------------------------------------------------------
// The questions.

struct QuestionCase {
    const char* name;
    std::vector<std::string> arguments;
    uint8_t command;
    std::string_view question;
    int column;
};
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class Question : public testing::TestWithParam<QuestionCase> {};

// Each question stands alone at row 10 over the cleared page area, keeping
// the attribute of the cleared cells, under the status line; the cursor
// waits after it. The direct clear leaves 00h in the text attribute, the
// BIOS clear of DOS output blanks in the page attribute.
TEST_P(Question, StandsAtRowTenOverTheClearedPage) {
    const QuestionCase& c = GetParam();
    Scenario s(fixtureDocument(), {}, c.arguments);
    s.edge.feed(ext(c.command) + chr('n'));

    EXPECT_FALSE(s.runPasses(1));

    const bool direct = c.arguments.empty();
    const char blank = direct ? '\0' : ' ';
    const auto cleared =
        static_cast<char>(direct ? s.viewer.header().textAttr() : s.viewer.screen.pageAttr);
    const auto column = static_cast<std::size_t>(c.column);
    for (int r = 0; r < 24; ++r) {
        const std::string expected = r == 10
                                         ? std::string(column, blank) + std::string(c.question) +
                                               std::string(80 - column - c.question.size(), blank)
                                         : std::string(80, blank);
        EXPECT_EQ(s.screen().text(r), expected) << "row " << r;
        EXPECT_EQ(s.screen().attributes(r), std::string(80, cleared)) << "row " << r;
    }
    EXPECT_EQ(s.screen().text(24).substr(0, texts::kStatusText.size()), texts::kStatusText);
    const pc::CursorInfo cursor = s.machine.biosReadCursor(0);
    EXPECT_EQ(cursor.row, 10);
    EXPECT_EQ(cursor.column, c.column + static_cast<int>(c.question.size()));
}

INSTANTIATE_TEST_SUITE_P(
    BothCommandsBothOutputModes, Question,
    testing::Values(QuestionCase{"ExportDirect", {}, scan::kAltF, texts::kExportQuestion, 5},
                    QuestionCase{"ExportDosOutput", {"/s"}, scan::kAltF, texts::kExportQuestion, 5},
                    QuestionCase{"PrintDirect", {}, scan::kAltH, texts::kPrinterQuestion, 29},
                    QuestionCase{
                        "PrintDosOutput", {"/s"}, scan::kAltH, texts::kPrinterQuestion, 29}),
    [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// What each answer leads to, in a whole run that starts on the second page.

enum class After {
    Quits,     // the program ends as on ESC
    SameTop,   // the page comes back at the same top; the force-redraw flag is used up
    NextPage,  // the view moves on; the force-redraw flag stays set
};

struct AnswerCase {
    const char* name;
    uint8_t command;
    Script answer;
    After after;
    bool writes;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Answer : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, LeadsWhereTheKeyStepTakesIt) {
    const AnswerCase& c = GetParam();
    ScratchDirectory scratch;
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.feed(ext(scan::kPgDn) + ext(c.command) + c.answer);

    const pc::ProgramEnded end = s.run();

    if (c.after == After::Quits) {
        EXPECT_FALSE(end.byBreak) << "the answer should end the program";
    } else {
        EXPECT_TRUE(end.byBreak) << "the program should go on until the keys run out";
        const uint16_t top = c.after == After::NextPage ? kStartTop + 24 : kStartTop;
        EXPECT_EQ(s.viewer.view.pageTop, top);
        EXPECT_EQ(s.screen().text(0), pageRow(document.lines[top]));
        EXPECT_EQ(s.viewer.view.forceRedraw, c.after == After::NextPage ? 1 : 0);
        EXPECT_EQ(s.screen().text(24).substr(0, texts::kStatusText.size()), texts::kStatusText);
    }

    const std::string written = c.command == scan::kAltF
                                    ? (fs::exists(kExportName) ? fileText(kExportName) : "")
                                    : s.edge.printer.bytes;
    EXPECT_EQ(written, c.writes ? expectedText(document) : "");
}

INSTANTIATE_TEST_SUITE_P(
    ExportAndPrint, Answer,
    testing::Values(
        AnswerCase{"ExportN", scan::kAltF, chr('n'), After::SameTop, false},
        AnswerCase{"ExportEnter", scan::kAltF, chr(pc::kCarriageReturn), After::SameTop, false},
        AnswerCase{"ExportDigitOpensNoPrompt", scan::kAltF, chr('3'), After::SameTop, false},
        AnswerCase{"ExportFOpensNoFind", scan::kAltF, chr('F'), After::SameTop, false},
        AnswerCase{"ExportLowerF", scan::kAltF, chr('f'), After::SameTop, false},
        AnswerCase{"ExportR", scan::kAltF, chr('R'), After::SameTop, false},
        AnswerCase{"ExportLowerR", scan::kAltF, chr('r'), After::SameTop, false},
        AnswerCase{"ExportF1OpensNoHelp", scan::kAltF, ext(scan::kF1), After::SameTop, false},
        AnswerCase{"ExportAltFAsksNothingMore", scan::kAltF, ext(scan::kAltF), After::SameTop,
                   false},
        AnswerCase{"ExportUnassignedKey", scan::kAltF, ext(scan::kF4), After::SameTop, false},
        AnswerCase{"ExportPgDnMovesOn", scan::kAltF, ext(scan::kPgDn), After::NextPage, false},
        AnswerCase{"ExportEscQuits", scan::kAltF, chr(pc::kEsc), After::Quits, false},
        AnswerCase{"ExportRightButtonQuits", scan::kAltF, click(MouseButton::Right), After::Quits,
                   false},
        AnswerCase{"ExportUpperY", scan::kAltF, chr('Y'), After::SameTop, true},
        AnswerCase{"ExportLowerY", scan::kAltF, chr('y'), After::SameTop, true},
        AnswerCase{"ExportShiftF6", scan::kAltF, ext(scan::kShiftF6), After::SameTop, true},
        AnswerCase{"ExportAlt2", scan::kAltF, ext(scan::kAlt2), After::SameTop, true},
        AnswerCase{"PrintN", scan::kAltH, chr('n'), After::SameTop, false},
        AnswerCase{"PrintEnter", scan::kAltH, chr(pc::kCarriageReturn), After::SameTop, false},
        AnswerCase{"PrintEscOnlyRedraws", scan::kAltH, chr(pc::kEsc), After::SameTop, false},
        AnswerCase{"PrintRightButtonOnlyRedraws", scan::kAltH, click(MouseButton::Right),
                   After::SameTop, false},
        AnswerCase{"PrintPgDnOnlyRedraws", scan::kAltH, ext(scan::kPgDn), After::SameTop, false},
        AnswerCase{"PrintDigitOpensNoPrompt", scan::kAltH, chr('3'), After::SameTop, false},
        AnswerCase{"PrintUpperY", scan::kAltH, chr('Y'), After::SameTop, true},
        AnswerCase{"PrintLowerY", scan::kAltH, chr('y'), After::SameTop, true},
        AnswerCase{"PrintShiftF6", scan::kAltH, ext(scan::kShiftF6), After::SameTop, true},
        AnswerCase{"PrintAlt2", scan::kAltH, ext(scan::kAlt2), After::SameTop, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// Failures: every lost line, line end or file ends the program with the
// write error right after the question, the screen left as it is.

// The question and the message as the console shows them from the question's
// column on: the message follows the question and wraps into row 11.
void expectWriteErrorAfterQuestion(const Scenario& s, std::string_view question, int column) {
    const std::string shown =
        s.screen().text(10).substr(static_cast<std::size_t>(column)) + s.screen().text(11);
    const std::string expected = std::string(question) + "DOS Write Error.";
    EXPECT_EQ(shown.substr(0, expected.size()), expected);
    EXPECT_EQ(s.screen().text(24).substr(0, texts::kStatusText.size()), texts::kStatusText)
        << "the screen should not be reset";
}

struct PrinterFailureCase {
    const char* name;
    testing_support::ScriptedPrinter printer;
};
void PrintTo(const PrinterFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PrinterFailure : public testing::TestWithParam<PrinterFailureCase> {};

TEST_P(PrinterFailure, EndsWithTheWriteError) {
    const docimage::Document document = fixtureDocument();
    Scenario s(document);
    s.edge.printer = GetParam().printer;
    s.edge.feed(ext(scan::kAltH) + chr('y') + chr(pc::kEsc));

    const std::optional<pc::ProgramEnded> end = s.runPasses(2);

    ASSERT_TRUE(end);
    EXPECT_FALSE(end->byBreak);
    EXPECT_EQ(end->exitCode, 0);
    expectWriteErrorAfterQuestion(s, texts::kPrinterQuestion, 29);
    const std::string full = expectedText(document);
    EXPECT_LT(s.edge.printer.bytes.size(), full.size());
    EXPECT_EQ(full.substr(0, s.edge.printer.bytes.size()), s.edge.printer.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayAWriteIsLost, PrinterFailure,
    testing::Values(PrinterFailureCase{"DescriptorClosed", {Mode::Closed}},
                    PrinterFailureCase{"EveryWriteFails", {Mode::Fails}},
                    // Each of the rest loses one write and takes every other
                    // whole: only that one loss can stop the print.
                    PrinterFailureCase{"FirstLineShort", {Mode::WritesShort, 0}},
                    PrinterFailureCase{"FirstLineEndFails", {Mode::Fails, 1}},
                    PrinterFailureCase{"FirstLineEndShort", {Mode::WritesShort, 1}},
                    PrinterFailureCase{"LastLineEndTakesNothing",
                                       {Mode::TakesNothing,
                                        2 * static_cast<int>(fixtureDocument().lines.size()) - 1}},
                    PrinterFailureCase{"LaterLineFails", {Mode::Fails, 6}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ExportFailureCase {
    const char* name;
    std::string storedName;  // the header's export name, patched into the image
    std::function<void(const fs::path&)> arrange;  // given the directory the viewer runs in
};
void PrintTo(const ExportFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportFailure : public testing::TestWithParam<ExportFailureCase> {};

// The viewer runs in a directory of its own below the scratch root, so a
// name that climbs out would land in the root.
TEST_P(ExportFailure, EndsWithTheWriteErrorAndMakesNoFile) {
    const ExportFailureCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path current = scratch.root() / "current";
    fs::create_directory(current);
    c.arrange(current);
    fs::current_path(current);
    const std::set<std::string> before = scratch.contents();

    Scenario s(fixtureDocument());
    std::vector<uint8_t> stored(c.storedName.begin(), c.storedName.end());
    stored.push_back(0);
    s.segment.write(layout::kExportNameAt, stored);
    s.edge.feed(ext(scan::kAltF) + chr('y') + chr(pc::kEsc));

    const std::optional<pc::ProgramEnded> end = s.runPasses(2);

    ASSERT_TRUE(end);
    EXPECT_FALSE(end->byBreak);
    EXPECT_EQ(end->exitCode, 0);
    expectWriteErrorAfterQuestion(s, texts::kExportQuestion, 5);
    EXPECT_EQ(scratch.contents(), before);
}

void nothingToArrange(const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(
    EveryWayTheFileIsLost, ExportFailure,
    testing::Values(
        ExportFailureCase{
            "FullDisk", kExportName,
            [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / kExportName); }},
        ExportFailureCase{"DirectoryInTheWay", kExportName,
                          [](const fs::path& dir) { fs::create_directory(dir / kExportName); }},
        ExportFailureCase{"ParentDirectory", "../OUT.TX", nothingToArrange},
        ExportFailureCase{"SubDirectory", "SUB/O.TXT",
                          [](const fs::path& dir) { fs::create_directory(dir / "SUB"); }},
        ExportFailureCase{"DosParentDirectory", "..\\OUT.TX", nothingToArrange},
        ExportFailureCase{"Drive", "C:OUT.TXT", nothingToArrange},
        ExportFailureCase{"DotDot", "..", nothingToArrange}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
