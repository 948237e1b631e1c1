// Program files: the command tail, loading a file into the segment, and
// composing a document's file, read back through the loader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "docimage/documentheader.h"
#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "docimage/loader.h"
#include "docimage/programfile.h"
#include "docimage/segment.h"
#include "docimage/variables.h"
#include "viewer/state.h"

namespace {

using docimage::Document;
using docimage::Segment;
namespace layout = docimage::layout;
namespace pf = docimage::programfile;
namespace vars = docimage::variables;
namespace texts = docimage::texts;

// Composes documents into MZ program files, loads them into a 64 KiB segment behind a command
// tail, and compares the outcome with literal bytes, offsets and refusal texts. Many cases start
// from smallDocument and spoil or vary a copy, so that document has to stay valid itself. The
// ComposedImage fixture loads it anew before each of its tests and lets them read the segment.
// Tables of cases feed several of the other tests, and a trace or message names the case that
// failed.
constexpr uint8_t kCR = 0x0D;
constexpr std::size_t kImageBaseSize = layout::kFirstRecordAt - layout::kImageAt;  // no records
constexpr std::size_t kLargestModule = layout::kStackTop - layout::kImageAt;

// Goes by count and not by a terminator, so texts that hold zero bytes compare in full.
std::string stringAt(const Segment& segment, uint16_t offset, std::size_t count) {
    const std::vector<uint8_t> bytes = segment.read(offset, static_cast<uint16_t>(count));
    return {bytes.begin(), bytes.end()};
}

// Header words lie low byte first: the bytes AFh 01h read as 01AFh, which is 431.
uint16_t fileWord(const std::vector<uint8_t>& file, std::size_t at) {
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

void setFileWord(std::vector<uint8_t>& file, std::size_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Sets the page fields for a file of `size` bytes.
void setFileSize(std::vector<uint8_t>& file, std::size_t size) {
    // A size of whole pages leaves 0 here, and the page count below is rounded up. So 23,471 bytes
    // give 431 and 46 pages, while 8192 bytes give 0 and 16 pages.
    setFileWord(file, pf::kLastPageBytes, static_cast<uint16_t>(size % pf::kPageSize));
    setFileWord(file, pf::kPages,
                static_cast<uint16_t>((size + pf::kPageSize - 1) / pf::kPageSize));
}

// A refusal is reported with EXPECT because a fatal ASSERT needs a function that returns void. The
// caller therefore goes on after a refusal, with the empty file that comes with one.
std::vector<uint8_t> composed(const Document& document) {
    docimage::ComposeResult result = docimage::composeImage(document);
    EXPECT_TRUE(result.ok()) << result.refusal;
    return result.file;
}

Document smallDocument() {
    // The explicit 13 keeps the zero byte and what follows it; built from the bare literal, the
    // string would end after the blank.
    return {"DAY07.TXT", {"\t\t\t\t     June 7", " ", std::string("\t \0Psalms  19", 13), "last"}};
}

// A document whose image has exactly `imageSize` bytes: records of 60
// characters and one shorter record for the rest (at least 2 bytes of records).
Document documentOfImageSize(std::size_t imageSize) {
    // What remains for records once the fixed part of the image is taken off; a record takes one
    // length byte plus its characters.
    std::size_t recordBytes = imageSize - kImageBaseSize;
    Document document{"SIZED.TXT", {}};
    while (recordBytes > 61 + 61) {
        document.lines.push_back(std::string(60, 'x'));
        recordBytes -= 61;
    }
    // After a pass through the loop 62 to 122 bytes are left. One record could then need 121
    // characters, past the 80 columns a line may have, so the rest is halved. An image of 8128
    // bytes leaves 112 after 65 full records, which gives two lines of 55 characters.
    document.lines.push_back(std::string(recordBytes / 2 - 1, 'y'));
    document.lines.push_back(std::string(recordBytes - recordBytes / 2 - 1, 'z'));
    return document;
}

// A segment full of a byte no loader writes, so that a load must clear it.
std::unique_ptr<Segment> dirtySegment() {
    auto segment = std::make_unique<Segment>();
    // The index is wider than the 16-bit offset it is cast to: a uint16_t would wrap from FFFFh to
    // 0 and the loop would not end.
    for (std::size_t i = 0; i < Segment::kSize; ++i) {
        segment->setByte(static_cast<uint16_t>(i), 0xA5);
    }
    return segment;
}

bool allZero(const Segment& segment) {
    for (std::size_t i = 0; i < Segment::kSize; ++i) {
        if (segment.byte(static_cast<uint16_t>(i)) != 0) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- the command tail

struct TailCase {
    const char* name;
    std::vector<std::string> arguments;
    // Holds a blank before each argument, so the text starts with a blank unless there are no
    // arguments.
    std::string characters;  // between the length byte and the CR
};

// The last two cases surround the limit of 126. One blank and 125 characters fill it exactly; in
// the cut case 1 + 100 + 1 leaves room for 24 of the second argument's 100 characters.
const TailCase kTailCases[] = {
    {"none", {}, ""},
    {"one switch", {"/s"}, " /s"},
    {"two arguments", {"/s", "/c"}, " /s /c"},
    {"an empty argument", {""}, " "},
    {"an argument with a blank", {"a b", "c"}, " a b c"},
    {"exactly 126 characters", {std::string(125, 'x')}, " " + std::string(125, 'x')},
    {"cut at 126 characters",
     {std::string(100, 'x'), std::string(100, 'y')},
     " " + std::string(100, 'x') + " " + std::string(24, 'y')},
};

TEST(CommandTail, IsLengthCharactersAndCarriageReturn) {
    for (const TailCase& c : kTailCases) {
        SCOPED_TRACE(c.name);
        // The braces make a vector of one element, the length byte; parentheses would make that
        // many zeros. The length counts neither itself nor the carriage return.
        std::vector<uint8_t> expected{static_cast<uint8_t>(c.characters.size())};
        expected.insert(expected.end(), c.characters.begin(), c.characters.end());
        expected.push_back(kCR);
        EXPECT_EQ(docimage::commandTail(c.arguments), expected);
    }
}

// ---------------------------------------------------------------- loading

TEST(LoadProgram, BuildsThePrefixAndPlacesTheModuleAt100h) {
    const std::vector<uint8_t> file = composed(smallDocument());
    const std::vector<uint8_t> tail = docimage::commandTail({"/p"});
    // Starting from A5h everywhere proves that the zeros found below were put there by the load.
    auto segment = dirtySegment();
    const docimage::LoadResult loaded = docimage::loadProgram(file, tail, *segment);
    ASSERT_TRUE(loaded.loaded) << loaded.refusal;
    EXPECT_TRUE(loaded.refusal.empty());

    // CDh 20h is the instruction INT 20h, which DOS places at the start of a program's prefix.
    EXPECT_EQ(segment->byte(0), 0xCD);
    EXPECT_EQ(segment->byte(1), 0x20);
    EXPECT_EQ(segment->read(layout::kCommandTailAt, 5),
              (std::vector<uint8_t>{3, ' ', '/', 'p', kCR}));
    // Apart from those two bytes and the tail, the prefix must be zero. ASSERT stops at the first
    // wrong byte, where EXPECT could report hundreds.
    for (uint16_t at = 2; at < layout::kImageAt; ++at) {
        if (at < layout::kCommandTailAt || at >= layout::kCommandTailAt + tail.size()) {
            ASSERT_EQ(segment->byte(at), 0) << "prefix byte " << at;
        }
    }
    // The file header steers the load but is not part of the module, so the comparison starts
    // behind it.
    const std::size_t moduleSize = file.size() - pf::kHeaderSize;
    EXPECT_EQ(segment->read(layout::kImageAt, static_cast<uint16_t>(moduleSize)),
              std::vector<uint8_t>(file.begin() + pf::kHeaderSize, file.end()));
    for (std::size_t at = layout::kImageAt + moduleSize; at < Segment::kSize; ++at) {
        ASSERT_EQ(segment->byte(static_cast<uint16_t>(at)), 0) << "byte past the module " << at;
    }
}

// DOS loads the module the page fields give and leaves what follows in the file.
TEST(LoadProgram, IgnoresBytesPastTheModule) {
    std::vector<uint8_t> file = composed(smallDocument());
    // Has to be worked out before the padding is added, since it marks the first offset after the
    // real module. The page fields keep the old size, so an EEh found there would mean the loader
    // went by the file's length.
    const std::size_t end = layout::kImageAt + file.size() - pf::kHeaderSize;
    file.insert(file.end(), 32, 0xEE);
    Segment segment;
    ASSERT_TRUE(docimage::loadProgram(file, docimage::commandTail({}), segment).loaded);
    EXPECT_EQ(segment.byte(static_cast<uint16_t>(end)), 0);
}

TEST(LoadProgram, TakesTheLargestModuleBelowTheStack) {
    std::vector<uint8_t> file = composed(smallDocument());
    file.resize(pf::kHeaderSize + kLargestModule, 0x77);
    // Without new page fields the loader would take the module at its old size and ignore the 77h
    // padding.
    setFileSize(file, file.size());
    Segment segment;
    const docimage::LoadResult loaded =
        docimage::loadProgram(file, docimage::commandTail({}), segment);
    ASSERT_TRUE(loaded.loaded) << loaded.refusal;
    // The module's last byte lies directly below the stack top, and the next byte must stay zero:
    // the end of the module is exclusive.
    EXPECT_EQ(segment.byte(layout::kStackTop - 1), 0x77);
    EXPECT_EQ(segment.byte(layout::kStackTop), 0);
}

struct BrokenFile {
    const char* name;
    // Changes the file in place; the test hands it a copy of a valid one.
    std::function<void(std::vector<uint8_t>&)> breakIt;
    const char* refusalNames;  // a word the refusal must hold
};

// A case changes just what its name says, so the expected words also tell which check has to catch
// it. Where the length itself is under test, the page fields are rewritten to match, or the file
// would count as truncated.
const BrokenFile kBrokenFiles[] = {
    {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, "64-byte program header"},
    {"cut inside the header", [](std::vector<uint8_t>& f) { f.resize(40); },
     "64-byte program header"},
    {"cut short of its page fields", [](std::vector<uint8_t>& f) { f.pop_back(); }, "truncated"},
    {"signature ZM", [](std::vector<uint8_t>& f) { std::swap(f[0], f[1]); }, "signature MZ"},
    {"signature of a text", [](std::vector<uint8_t>& f) { f[0] = 'T'; }, "signature MZ"},
    {"a relocation entry", [](std::vector<uint8_t>& f) { setFileWord(f, pf::kRelocationCount, 1); },
     "1 relocation entries"},
    {"a header of 2 paragraphs",
     [](std::vector<uint8_t>& f) { setFileWord(f, pf::kHeaderParagraphs, 2); }, "2 paragraphs"},
    {"entry at 0", [](std::vector<uint8_t>& f) { setFileWord(f, pf::kEntryOffset, 0); },
     "entry point is FFF0h:0000h"},
    {"code segment 0", [](std::vector<uint8_t>& f) { setFileWord(f, pf::kCodeSegment, 0); },
     "entry point is 0000h:0100h"},
    {"stack pointer FFFCh",
     [](std::vector<uint8_t>& f) { setFileWord(f, pf::kStackPointer, 0xFFFC); },
     "stack is FFF0h:FFFCh"},
    {"stack segment 0", [](std::vector<uint8_t>& f) { setFileWord(f, pf::kStackSegment, 0); },
     "stack is 0000h:FFFEh"},
    {"no pages", [](std::vector<uint8_t>& f) { setFileWord(f, pf::kPages, 0); },
     "no 512-byte pages"},
    {"512 bytes in the last page",
     [](std::vector<uint8_t>& f) { setFileWord(f, pf::kLastPageBytes, 512); }, "512 bytes"},
    {"page fields ending inside the header",
     [](std::vector<uint8_t>& f) {
         // One page with 20 bytes used describes a file of 20 bytes, less than the 64 of the
         // header.
         setFileWord(f, pf::kPages, 1);
         setFileWord(f, pf::kLastPageBytes, 20);
     },
     "inside its own 64-byte header"},
    {"page fields past the file",
     [](std::vector<uint8_t>& f) {
         // One page more asks for 512 bytes that the file does not have.
         setFileWord(f, pf::kPages, static_cast<uint16_t>(fileWord(f, pf::kPages) + 1));
     },
     "truncated"},
    {"a module one byte over the segment",
     [](std::vector<uint8_t>& f) {
         f.resize(pf::kHeaderSize + kLargestModule + 1);
         setFileSize(f, f.size());
     },
     "does not fit"},
    {"a module of 64 KiB",
     [](std::vector<uint8_t>& f) {
         // 10000h bytes become 0 when cut to 16 bits, so this catches a size check made in a type
         // too narrow for the module.
         f.resize(pf::kHeaderSize + 0x10000);
         setFileSize(f, f.size());
     },
     "does not fit"},
};

TEST(LoadProgram, RefusesABrokenFileAndLeavesTheSegmentCleared) {
    const std::vector<uint8_t> good = composed(smallDocument());
    for (const BrokenFile& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the damage from adding up.
        std::vector<uint8_t> file = good;
        c.breakIt(file);
        // The segment is filled again for each case, so a refusal that returned before clearing it
        // would leave A5h behind.
        auto segment = dirtySegment();
        const docimage::LoadResult loaded =
            docimage::loadProgram(file, docimage::commandTail({"/s"}), *segment);
        EXPECT_FALSE(loaded.loaded);
        EXPECT_NE(loaded.refusal.find(c.refusalNames), std::string::npos) << loaded.refusal;
        EXPECT_TRUE(allZero(*segment));
    }
}

TEST(LoadProgram, RefusesATailThatIsNotLengthCharactersAndCR) {
    const std::vector<uint8_t> file = composed(smallDocument());
    // In turn: no length byte, a length without a carriage return, a length of 2 over one
    // character, a last byte that is no carriage return, and 200 bytes whose first claims 13
    // characters.
    const std::vector<std::vector<uint8_t>> tails = {
        {}, {0}, {2, ' ', kCR}, {1, ' ', 'x'}, std::vector<uint8_t>(200, kCR),
    };
    for (const std::vector<uint8_t>& tail : tails) {
        Segment segment;
        const docimage::LoadResult loaded = docimage::loadProgram(file, tail, segment);
        EXPECT_FALSE(loaded.loaded) << "tail of " << tail.size() << " bytes";
        EXPECT_NE(loaded.refusal.find("command tail"), std::string::npos) << loaded.refusal;
    }
}

// ---------------------------------------------------------------- composing

struct FileWordCase {
    std::size_t at;
    uint16_t value;
};

// The fixed fields of the file header.
const FileWordCase kFixedFileWords[] = {
    {pf::kRelocationCount, 0},   {pf::kHeaderParagraphs, 4},  {pf::kMaxExtraParagraphs, 0xFFFF},
    {pf::kStackSegment, 0xFFF0}, {pf::kStackPointer, 0xFFFE}, {pf::kChecksum, 0},
    {pf::kEntryOffset, 0x0100},  {pf::kCodeSegment, 0xFFF0},  {pf::kRelocationTable, 0x40},
    {pf::kOverlayNumber, 0},
};

TEST(ComposeImage, WritesTheFixedFileHeader) {
    const std::vector<uint8_t> file = composed(smallDocument());
    // Fatal, because the reads below index the header without a bounds check.
    ASSERT_GE(file.size(), pf::kHeaderSize);
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    // Segment FFF0h is -10h paragraphs, counted from where DOS loads the module. That is 256 bytes
    // lower, at the prefix, so entry offset 0100h falls on the module's first byte, and the stack
    // shares the same segment.
    for (const FileWordCase& c : kFixedFileWords) {
        EXPECT_EQ(fileWord(file, c.at), c.value) << "file offset " << c.at;
    }
    // The named header fields end at 1Ch; the rest, up to the 64 bytes of four paragraphs, is
    // filler.
    for (std::size_t at = 0x1C; at < pf::kHeaderSize; ++at) {
        EXPECT_EQ(file[at], 0) << "file offset " << at;
    }
}

struct SizeCase {
    std::size_t imageSize;
    uint16_t lastPageBytes;
    uint16_t pages;
    // What the image, rounded up to paragraphs, lacks of 1000h, the 64 KiB of a full segment.
    // 23,407 bytes take 1463 paragraphs, and 4096 - 1463 = 2633, or 0A49h.
    uint16_t minExtraParagraphs;
};

const SizeCase kSizeCases[] = {
    {23407, 431, 46, 0x0A49},  // a file of 23,471 bytes, image not a whole number of paragraphs
    {20192, 288, 40, 0x0B12},  // an image of whole paragraphs
    {8128, 0, 16, 0x0E04},     // a file of whole pages
};

TEST(ComposeImage, ComputesThePageAndParagraphFields) {
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.imageSize);
        const std::vector<uint8_t> file = composed(documentOfImageSize(c.imageSize));
        // Shows first that documentOfImageSize hit the size asked for; the expected fields hold
        // for that size alone.
        ASSERT_EQ(file.size(), pf::kHeaderSize + c.imageSize);
        EXPECT_EQ(fileWord(file, pf::kLastPageBytes), c.lastPageBytes);
        EXPECT_EQ(fileWord(file, pf::kPages), c.pages);
        EXPECT_EQ(fileWord(file, pf::kMinExtraParagraphs), c.minExtraParagraphs);
    }
}

// Gives each test a new segment with the small document composed and loaded into it. The tests
// read through the loader, so a refusal there ends them in SetUp, before their bodies run.
class ComposedImage : public ::testing::Test {
  protected:
    void SetUp() override {
        const docimage::LoadResult loaded =
            docimage::loadProgram(composed(document), docimage::commandTail({}), segment);
        ASSERT_TRUE(loaded.loaded) << loaded.refusal;
    }

    Document document = smallDocument();
    Segment segment;
    // Declared after segment because members are initialised in order. It is built before SetUp
    // loads the image, so the tests rely on it reading the segment when asked.
    docimage::DocumentHeader header{segment};
};

TEST_F(ComposedImage, HeaderHoldsTheFormatsValues) {
    // A near jump whose distance, 0518h, is stored low byte first and counted from the next
    // instruction: 0103h + 0518h = 061Bh, just past the two blanks at 619h.
    EXPECT_EQ(segment.read(layout::kEntryJumpAt, 3), (std::vector<uint8_t>{0xE9, 0x18, 0x05}));
    EXPECT_EQ(header.lineCount(), document.lines.size());
    EXPECT_EQ(header.textAttr(), 0x1F);
    EXPECT_EQ(header.statusAttr(), 0x4E);
    const docimage::MarkPair marks[] = {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(header.markPair(i).markAttr, marks[i].markAttr) << "mark " << i + 1;
        EXPECT_EQ(header.markPair(i).markByte, marks[i].markByte) << "mark " << i + 1;
    }
    EXPECT_EQ(segment.read(layout::kSpareMarkPairAt, 2), (std::vector<uint8_t>{0x14, 0xF1}));
    EXPECT_EQ(stringAt(segment, layout::kGeneratorStampAt, 16), "\r\nKORVANE v1.0.0");
    EXPECT_EQ(header.exportName(), "DAY07.TXT");
    EXPECT_EQ(segment.word(layout::kExportNameEndAt), 0);
}

// Walks the rows by their own lengths; arriving exactly at the variables shows that the box has
// neither gap nor overlap.
TEST_F(ComposedImage, HelpBoxIsSixteenRowsEachWithCRLF) {
    uint16_t at = layout::kHelpBoxAt;
    for (std::string_view row : texts::kHelpBoxRows) {
        EXPECT_EQ(stringAt(segment, at, row.size() + 2), std::string(row) + "\r\n")
            << "row at " << at;
        at = static_cast<uint16_t>(at + row.size() + 2);
    }
    EXPECT_EQ(at, layout::kVariablesAt);
    // The corners and the title as the box shows them.
    EXPECT_EQ(segment.byte(layout::kHelpBoxAt), 0xDA);
    EXPECT_EQ(stringAt(segment, layout::kHelpBoxAt + 14, 13), " ESC: Return ");
    // Each row takes 39 characters plus carriage return and line feed, 41 bytes. Row 15, column 38
    // is thus the last character of the box, the lower right corner in code page 437.
    EXPECT_EQ(segment.byte(layout::kHelpBoxAt + 15 * 41 + 38), 0xD9);
}

struct TextCase {
    uint16_t offset;
    std::string text;
};

TEST_F(ComposedImage, FixedTextsLieAtTheirOffsets) {
    const std::string usage =
        "\r\n" + std::string(texts::kCreditLine) + std::string(texts::kSyntaxLine) + "\r\n";
    // The offsets after this text depend on its length: 49Ah + 211 = 56Dh, where its length word
    // is checked below. ASSERT stops here, before a changed text sets off a string of follow-on
    // failures.
    ASSERT_EQ(usage.size(), 211u);
    const TextCase cases[] = {
        {0x3FE, "\r\n"},
        {0x400, std::string("\x0C\x0C\0\0\0\0", 6)},
        {0x406, " Find:              "},
        {0x41A, "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?"},
        {0x45E, "Printer ready? <y/n>: "},
        {0x474, "DOS Write Error.\r\n"},
        {0x486, "Unknown Parameter."},
        {0x49A, usage},
        {0x56F, std::string(texts::kStatusText)},
        {0x5BE, " Page:     "},
        {0x5CA, std::string(texts::kPauseStatusText)},
        {0x619, "  "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(stringAt(segment, c.offset, c.text.size()), c.text) << "text at " << c.offset;
    }
    // These lengths stand right behind their texts, not before them: the 18 characters at 486h end
    // at 498h, the 211 at 49Ah end at 56Dh, and the 11 at 5BEh end at 5C9h, where one byte is
    // enough.
    EXPECT_EQ(segment.word(0x498), 18);
    EXPECT_EQ(segment.word(0x56D), 211);
    EXPECT_EQ(segment.byte(0x5C9), 11);
    EXPECT_EQ(stringAt(segment, 0x49A + 2, 8), "This sel");
    // The usage text opens with a line break of 2 bytes and a credit line of 104, so the syntax
    // line starts 106 bytes in.
    EXPECT_EQ(stringAt(segment, 0x49A + 2 + 104, 10), "  Syntax: ");
}

TEST_F(ComposedImage, CodeAreaEndsTheProgramThenHoldsZeros) {
    // The bytes are MOV AX,4C00h and INT 21h, the DOS call that ends a program, with exit code 0.
    EXPECT_EQ(segment.read(layout::kStartupCodeAt, 5),
              (std::vector<uint8_t>{0xB8, 0x00, 0x4C, 0xCD, 0x21}));
    for (uint16_t at = layout::kStartupCodeAt + 5; at < layout::kFirstRecordAt; ++at) {
        ASSERT_EQ(segment.byte(at), 0) << "code area byte " << at;
    }
}

TEST_F(ComposedImage, ViewerRegionIsTheSharedOne) {
    const std::vector<uint8_t> region = docimage::viewerRegion();
    // The region has to reach exactly from the variables to the first record, or the records would
    // not start where the loaded image is searched for them.
    ASSERT_EQ(region.size(), layout::kFirstRecordAt - layout::kVariablesAt);
    EXPECT_EQ(segment.read(layout::kVariablesAt, static_cast<uint16_t>(region.size())), region);
}

TEST_F(ComposedImage, RecordsFollowTheRegionAndEndTheFile) {
    uint16_t at = layout::kFirstRecordAt;
    for (const std::string& line : document.lines) {
        // Fatal, because a wrong length byte would put the walk out of step for every later
        // record.
        ASSERT_EQ(segment.byte(at), line.size());
        EXPECT_EQ(stringAt(segment, static_cast<uint16_t>(at + 1), line.size()), line);
        at = static_cast<uint16_t>(at + 1 + line.size());
    }
    const std::vector<uint8_t> file = composed(document);
    // No terminator or padding may follow the last record. The small document's records take 16 +
    // 2 + 14 + 5 = 37 bytes.
    EXPECT_EQ(at, layout::kImageAt + file.size() - pf::kHeaderSize);
}

// The start values agree with the viewer's own defaults.
TEST_F(ComposedImage, VariablesHoldTheViewersStartValues) {
    // Default-constructed, so a default changed in the viewer without the same change in the
    // image's variables fails here.
    const viewer::ViewState view;
    const viewer::ScreenState screen;
    const viewer::RunMode mode;
    const viewer::SearchState search;
    struct Value {
        const char* name;
        uint16_t offset;
        // In bytes: 2 reads a word, anything else a single byte.
        int width;
        unsigned expected;
    };
    const Value values[] = {
        {"pageTop", vars::kPageTopAt, 2, view.pageTop},
        {"lineCounter", vars::kLineCounterAt, 2, view.lineCounter},
        {"redrawPending", vars::kRedrawPendingAt, 1, view.redrawPending},
        {"forceRedraw", vars::kForceRedrawAt, 1, view.forceRedraw},
        {"videoSegment", vars::kVideoSegmentAt, 2, screen.videoSegment},
        {"pageAttr", vars::kPageAttrAt, 1, screen.pageAttr},
        {"mousePresent", vars::kMousePresentAt, 1, screen.mousePresent},
        {"savedCursorStart", vars::kSavedCursorShapeAt, 1, screen.savedCursorStart},
        {"savedCursorEnd", vars::kSavedCursorShapeAt + 1, 1, screen.savedCursorEnd},
        {"directVideo", vars::kDirectVideoAt, 1, mode.directVideo},
        {"noRetraceWait", vars::kNoRetraceWaitAt, 1, mode.noRetraceWait},
        {"pauseMode", vars::kPauseModeAt, 1, mode.pauseMode},
        {"searchLine", vars::kSearchLineAt, 2, search.searchLine},
        {"searchEnd", vars::kSearchEndAt, 2, search.searchEnd},
        {"searchStart", vars::kSearchStartAt, 2, search.searchStart},
        {"wrapAllowed", vars::kWrapAllowedAt, 1, search.wrapAllowed},
        {"matchRow", vars::kMatchRowAt, 1, search.matchRow},
        {"matchColumn", vars::kMatchColumnAt, 1, search.matchColumn},
        {"matchScreenColumn", vars::kMatchScreenColumnAt, 1, search.matchScreenColumn},
        {"highlightOn", vars::kHighlightOnAt, 1, search.highlightOn},
        {"chapterSearch", vars::kChapterSearchAt, 1, search.chapterSearch},
        {"exportHandle", vars::kExportHandleAt, 2, 0},
    };
    for (const Value& v : values) {
        const unsigned stored = v.width == 2 ? segment.word(v.offset) : segment.byte(v.offset);
        EXPECT_EQ(stored, v.expected) << v.name;
    }

    struct Field {
        const char* name;
        uint16_t offset;
        viewer::InputField expected;
    };
    const Field fields[] = {{"patternField", vars::kPatternFieldAt, viewer::kPatternFieldStart},
                            {"pageField", vars::kPageFieldAt, viewer::kPageFieldStart}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // The stored field is a capacity byte, the entered length, one byte for each slot, then
        // the lowest and highest character allowed. The last two therefore sit at 2 + slots and 3
        // + slots, and move with the capacity.
        const uint8_t slots = f.expected.capacity;
        EXPECT_EQ(segment.byte(f.offset), slots);
        EXPECT_EQ(segment.byte(f.offset + 1), f.expected.enteredLength);
        for (uint8_t i = 0; i < slots; ++i) {
            EXPECT_EQ(segment.byte(static_cast<uint16_t>(f.offset + 2 + i)), f.expected.chars[i]);
        }
        EXPECT_EQ(segment.byte(static_cast<uint16_t>(f.offset + 2 + slots)),
                  static_cast<uint8_t>(f.expected.lowestChar));
        EXPECT_EQ(segment.byte(static_cast<uint16_t>(f.offset + 3 + slots)),
                  f.expected.highestChar);
    }
    EXPECT_EQ(segment.read(vars::kSpareAt, 16), std::vector<uint8_t>(16, 0));
}

struct Refusal {
    const char* name;
    std::function<void(Document&)> breakIt;
    const char* refusalNames;
};

// Lines are counted from 0, and a TAB at the start takes 8 columns: 8 + 73 = 81 is refused. Some
// cases break two limits and so fix the order of the checks: 255 characters are also too wide, yet
// the byte count must be named, and 32768 lines would also overflow the segment, yet the line
// count must be.
const Refusal kRefusals[] = {
    {"an export name of 8 characters", [](Document& d) { d.exportName = "DAY1.TXT"; },
     "\"DAY1.TXT\" has 8 characters"},
    {"an export name of 10 characters", [](Document& d) { d.exportName = "DAY100.TXT"; },
     "has 10 characters"},
    {"no export name", [](Document& d) { d.exportName.clear(); }, "has 0 characters"},
    {"a zero inside the export name",
     [](Document& d) { d.exportName = std::string("DAY\0a.TXT", 9); }, "zero byte"},
    {"no lines", [](Document& d) { d.lines.clear(); }, "no lines"},
    {"32768 lines", [](Document& d) { d.lines.assign(32768, " "); }, "32768 lines"},
    {"an empty line", [](Document& d) { d.lines[2].clear(); }, "line 2 is empty"},
    {"a record of 255 bytes", [](Document& d) { d.lines[1] = std::string(255, 'x'); },
     "line 1 has 255 bytes"},
    {"81 columns of plain text", [](Document& d) { d.lines[3] = std::string(81, 'x'); },
     "line 3 is 81 columns"},
    {"81 columns with a TAB", [](Document& d) { d.lines[0] = "\t" + std::string(73, 'x'); },
     "line 0 is 81 columns"},
    {"eleven TABs", [](Document& d) { d.lines[1] = std::string(11, '\t'); },
     "line 1 is 88 columns"},
    {"an image one byte past the stack's room",
     [](Document& d) {
         d.lines.assign(739, std::string(79, 'x'));
         d.lines.push_back(std::string(59, 'x'));
     },
     "line 739 ends the image at offset F7FFh"},
    {"an image far too large", [](Document& d) { d.lines.assign(2000, std::string(79, 'x')); },
     "line 739 ends"},
};

TEST(ComposeImage, RefusesADocumentThatBreaksALimit) {
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one broken limit does not carry over to the next.
        Document document = smallDocument();
        c.breakIt(document);
        const docimage::ComposeResult result = docimage::composeImage(document);
        EXPECT_FALSE(result.ok());
        // A refusal must not hand out a partly built file.
        EXPECT_TRUE(result.file.empty());
        EXPECT_NE(result.refusal.find(c.refusalNames), std::string::npos) << result.refusal;
    }
}

// The counterpart of the refusals: values on the allowed side of a limit, such as 8 + 72 = 80
// columns, must compose and also load.
TEST(ComposeImage, TakesADocumentAtEachLimit) {
    const std::vector<std::pair<const char*, Document>> cases = {
        {"one line", {"ONE01.TXT", {" "}}},
        {"80 columns with a TAB", {"WIDE1.TXT", {"\t" + std::string(72, 'x')}}},
        {"ten TABs", {"TABS1.TXT", {std::string(10, '\t')}}},
        {"bytes of every value", {"BYTES.TXT", {std::string("\0\xE0\xFF\x7F", 4)}}},
        {"an image ending 2 KiB below the stack",
         [] {
             // One character fewer than the refused document: 739 × 80 + 59 bytes of records.
             Document d{"LARGE.TXT", std::vector<std::string>(739, std::string(79, 'x'))};
             d.lines.push_back(std::string(58, 'x'));
             return d;
         }()},
    };
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = composed(document);
        Segment segment;
        const docimage::LoadResult loaded =
            docimage::loadProgram(file, docimage::commandTail({}), segment);
        EXPECT_TRUE(loaded.loaded) << loaded.refusal;
        EXPECT_EQ(docimage::DocumentHeader(segment).lineCount(), document.lines.size());
    }
    // The largest of them ends exactly 2 KiB below the stack's start.
    const Document& largest = cases.back().second;
    // Taking off the file header and adding the load offset gives the offset just past the last
    // record. F7FEh is 800h below the stack pointer's FFFEh. The largest document has to stay last
    // in the list, as it is picked by position.
    EXPECT_EQ(composed(largest).size() - pf::kHeaderSize + layout::kImageAt, 0xF7FEu);
}

}  // namespace
