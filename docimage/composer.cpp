/*
 * Turns a document into the bytes of an MZ program file: file header, entry jump, document header,
 * viewer's region, then the line records. composeImage first lets checkDocument refuse a document
 * that breaks a limit, and only then sizes a Region, a buffer addressed by segment offset, and has
 * the put functions fill it. That order matters, because the writers narrow sizes to 8 and 16 bits
 * and rely on the limits already holding. Compile-time checks tie the fixed texts to the offsets
 * of layout.h, so a text whose length changes stops the build.
 */
#include "docimage/composer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "docimage/characters.h"
#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "docimage/programfile.h"
#include "docimage/variables.h"

namespace docimage {

namespace {

namespace pf = programfile;

// The jump at 100h to the start-up code at 61Bh: 103h + 0518h.
constexpr uint8_t kEntryJump[] = {0xE9, 0x18, 0x05};

// The header values every image carries.
constexpr uint8_t kMarkPairs[] = {
    0x20, 0xE0,  // black on green
    0x50, 0xE1,  // black on magenta
    0x07, 0xE2,  // light grey on black
};
// DocumentHeader::markFor tests the three pairs at 107h only, so this fourth pair is stored but
// never matched there.
constexpr uint8_t kSpareMarkPair[] = {0x14, 0xF1};
constexpr std::string_view kGeneratorStamp = "\r\nKORVANE v1.0.0";
static_assert(kGeneratorStamp.size() == layout::kGeneratorStampSize);

// What the start-up code at 61Bh holds: MOV AX,4C00h; INT 21h, which ends the
// program with exit code 0 where the file runs on a real DOS machine.
constexpr uint8_t kStartupCode[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};

// Each record takes at least two bytes, so the image end limit is reached sooner: it admits (F7FEh
// - 10D3h) / 2 = 29589 lines. The refusal text spells this number out as 32767 and has to change
// with it.
constexpr std::size_t kMaxLines = 0x7FFF;  // line numbers are compared as signed 16 bits
// Must stay at or below 255, since putRecords stores the length in a single byte.
constexpr std::size_t kMaxRecordLength = 254;
constexpr std::size_t kMaxColumns = 80;
constexpr std::size_t kStackRoom = 2048;
// FFFEh - 800h = F7FEh. This is the offset just past the last record, so an image may end exactly
// there.
constexpr std::size_t kImageEndLimit = layout::kStackTop - kStackRoom;

// One fixed text and where it lies.
struct Placement {
    // The text is a view that owns nothing; the table's entries point at string constants, which
    // live as long as the program.
    uint16_t offset;
    std::string_view text;
};

// The usage text is CR LF, the credit line, the syntax line and CR LF.
constexpr uint16_t kCreditLineAt = layout::kUsageTextAt + texts::kLineEnd.size();
// The offsets are chained from the text sizes, so a longer credit line moves the syntax line by
// itself, but the checks on the usage length below then fail until layout.h follows.
constexpr uint16_t kSyntaxLineAt = kCreditLineAt + texts::kCreditLine.size();
constexpr uint16_t kUsageEndAt = kSyntaxLineAt + texts::kSyntaxLine.size();
constexpr uint16_t kUsageLength = kUsageEndAt + texts::kLineEnd.size() - layout::kUsageTextAt;

constexpr std::string_view kTwoBlanks = "  ";

// Holds characters only. The stored counts that follow some texts are written separately in
// viewerRegion, and the gap at 402h to 405h is left to the region's zero fill.
constexpr Placement kTexts[] = {
    {layout::kLineEndAt, texts::kLineEnd},
    {layout::kFormFeedsAt, texts::kFormFeeds},
    {layout::kFindPromptAt, texts::kFindPrompt},
    {layout::kExportQuestionAt, texts::kExportQuestion},
    {layout::kPrinterQuestionAt, texts::kPrinterQuestion},
    {layout::kWriteErrorMessageAt, texts::kWriteErrorMessage},
    {layout::kUnknownSwitchMessageAt, texts::kUnknownSwitchMessage},
    {layout::kUsageTextAt, texts::kLineEnd},
    {kCreditLineAt, texts::kCreditLine},
    {kSyntaxLineAt, texts::kSyntaxLine},
    {kUsageEndAt, texts::kLineEnd},
    {layout::kStatusTextAt, texts::kStatusText},
    {layout::kPagePromptAt, texts::kPagePrompt},
    {layout::kPauseStatusTextAt, texts::kPauseStatusText},
    {layout::kTextsEndAt, kTwoBlanks},
};

// Each text ends where the next thing begins: the four zero bytes after the
// form feeds, a stored count, or the next text.
constexpr bool endsAt(uint16_t offset, std::string_view text, uint16_t next) {
    // The sum is made in size_t, so it cannot wrap at 64 KiB. For the form feeds, 400h + 2 = 402h,
    // which is 406h - 4.
    return offset + text.size() == next;
}
static_assert(endsAt(layout::kFormFeedsAt, texts::kFormFeeds, layout::kFindPromptAt - 4));
static_assert(endsAt(layout::kFindPromptAt, texts::kFindPrompt, layout::kExportQuestionAt));
static_assert(endsAt(layout::kExportQuestionAt, texts::kExportQuestion,
                     layout::kPrinterQuestionAt));
static_assert(endsAt(layout::kPrinterQuestionAt, texts::kPrinterQuestion,
                     layout::kWriteErrorMessageAt));
static_assert(endsAt(layout::kWriteErrorMessageAt, texts::kWriteErrorMessage,
                     layout::kUnknownSwitchMessageAt));
static_assert(endsAt(layout::kUnknownSwitchMessageAt, texts::kUnknownSwitchMessage,
                     layout::kUnknownSwitchMessageCountAt));
// 49Ah + 211 = 56Dh: the count word stands directly behind the text it counts.
static_assert(layout::kUsageTextCountAt == layout::kUsageTextAt + kUsageLength);
static_assert(kUsageLength == 211);
static_assert(endsAt(layout::kStatusTextAt, texts::kStatusText, layout::kPagePromptAt));
// 5BEh + 11 = 5C9h. The count here is one byte, not a word, so the next text starts at 5CAh.
static_assert(endsAt(layout::kPagePromptAt, texts::kPagePrompt, layout::kPagePromptCountAt));
static_assert(endsAt(layout::kPauseStatusTextAt, texts::kPauseStatusText, layout::kTextsEndAt));
static_assert(endsAt(layout::kTextsEndAt, kTwoBlanks, layout::kStartupCodeAt));
// layout.h states these lengths as numbers of its own, apart from the texts, so both places have
// to change together.
static_assert(texts::kFindPrompt.size() == layout::kFindPromptLength &&
              texts::kExportQuestion.size() == layout::kExportQuestionLength &&
              texts::kPrinterQuestion.size() == layout::kPrinterQuestionLength &&
              texts::kWriteErrorMessage.size() == layout::kWriteErrorMessageLength &&
              texts::kStatusText.size() == layout::kStatusTextLength &&
              texts::kPauseStatusText.size() == layout::kStatusTextLength);

// Bytes addressed by their offset in the segment, from `base` on.
class Region {
  public:
    // The bytes start as zero, so whatever no put reaches is 00h in the image.
    Region(uint16_t base, std::size_t size) : base_(base), bytes_(size) {}

    // Precondition for every put: the offset is not below the base, and the data ends within the
    // size given to the constructor.
    void put(uint16_t offset, std::span<const uint8_t> data) {
        std::copy(data.begin(), data.end(), bytes_.data() + index(offset));
    }
    void put(uint16_t offset, std::string_view text) {
        std::transform(text.begin(), text.end(), bytes_.data() + index(offset),
                       [](char c) { return static_cast<uint8_t>(c); });
    }
    void putByte(uint16_t offset, uint8_t value) { bytes_[index(offset)] = value; }
    // Low byte first, the order in which an 8086 reads a word: the usage count 211 becomes D3h at
    // 56Dh and 00h at 56Eh.
    void putWord(uint16_t offset, uint16_t value) {
        putByte(offset, static_cast<uint8_t>(value));
        putByte(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
    }

    std::vector<uint8_t>& bytes() { return bytes_; }

  private:
    // With the base 100h, offset 3BAh is index 2BAh.
    std::size_t index(uint16_t offset) const { return static_cast<std::size_t>(offset - base_); }

    uint16_t base_;
    std::vector<uint8_t> bytes_;
};

std::string hex(std::size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04zXh", value);
    return text;
}

// A TAB counts as a full 8 columns wherever it stands, not up to the next tab stop: "a", TAB, "b"
// is 3 + 7 = 10 columns.
std::size_t expandedWidth(std::string_view line) {
    return line.size() + (kTabWidth - 1) * static_cast<std::size_t>(std::count(
                                               line.begin(), line.end(), static_cast<char>(kTab)));
}

// What is wrong with line `number`, whose record ends at `end`, if anything.
std::optional<std::string> checkLine(std::size_t number, std::string_view line, std::size_t end) {
    const std::string name = "line " + std::to_string(number);
    if (line.empty()) {
        return name + " is empty; a blank line is stored as one blank";
    }
    // A line this long is also wider than 80 columns, so testing the bytes first only decides
    // which refusal is given. In effect no accepted record is longer than 80 bytes.
    if (line.size() > kMaxRecordLength) {
        return name + " has " + std::to_string(line.size()) + " bytes; a record holds at most " +
               std::to_string(kMaxRecordLength);
    }
    if (const std::size_t width = expandedWidth(line); width > kMaxColumns) {
        return name + " is " + std::to_string(width) +
               " columns wide with each TAB as 8 blanks; a line has at most 80";
    }
    if (end > kImageEndLimit) {
        return name + " ends the image at offset " + hex(end) + ", past " + hex(kImageEndLimit) +
               ": the segment keeps 2 KiB below FFFEh for the stack";
    }
    return std::nullopt;
}

// Why the document breaks a limit of the format, or nothing when it keeps them.
std::optional<std::string> checkDocument(const Document& document) {
    // The name fills 11Fh to 127h exactly, and the zero word at 128h ends it; a longer one would
    // run into that word.
    if (document.exportName.size() != layout::kExportNameSize) {
        return "the export name \"" + document.exportName + "\" has " +
               std::to_string(document.exportName.size()) + " characters; it needs exactly 9";
    }
    if (document.exportName.find('\0') != std::string::npos) {
        return std::string("the export name holds a zero byte, which would end it early");
    }
    if (document.lines.empty()) {
        return std::string("the document has no lines; it needs at least one");
    }
    if (document.lines.size() > kMaxLines) {
        return "the document has " + std::to_string(document.lines.size()) +
               " lines; at most 32767 fit";
    }
    std::size_t end = layout::kFirstRecordAt;
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        // Adds the length byte and the characters. The sum is a size_t and is checked after each
        // line, so it cannot wrap as a 16-bit offset would; a document of one "x" ends at 10D5h.
        end += 1 + document.lines[i].size();
        if (std::optional<std::string> wrong = checkLine(i, document.lines[i], end)) {
            return wrong;
        }
    }
    return std::nullopt;
}

// Writes by index, so the vector must already have the header's full size.
void putFileHeader(std::vector<uint8_t>& file, std::size_t imageSize) {
    const pf::ComputedFields computed = pf::computedFields(imageSize);
    const auto putWord = [&file](std::size_t at, uint16_t value) {
        file[at] = static_cast<uint8_t>(value);
        file[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    file[pf::kSignature] = pf::kSignatureBytes[0];
    file[pf::kSignature + 1] = pf::kSignatureBytes[1];
    putWord(pf::kLastPageBytes, computed.lastPageBytes);
    putWord(pf::kPages, computed.pages);
    // With no relocation entries, DOS patches nothing in the image when it loads it.
    putWord(pf::kRelocationCount, 0);
    putWord(pf::kHeaderParagraphs, pf::kHeaderParagraphCount);
    putWord(pf::kMinExtraParagraphs, computed.minExtraParagraphs);
    putWord(pf::kMaxExtraParagraphs, pf::kMaxExtra);
    // The stack segment and the code segment below get the same value, so code and stack share one
    // segment; this is why checkLine keeps room under the stack top.
    putWord(pf::kStackSegment, pf::kPrefixSegment);
    putWord(pf::kStackPointer, pf::kInitialStack);
    putWord(pf::kChecksum, 0);
    putWord(pf::kEntryOffset, pf::kEntryPoint);
    putWord(pf::kCodeSegment, pf::kPrefixSegment);
    putWord(pf::kRelocationTable, pf::kRelocationTableOffset);
    putWord(pf::kOverlayNumber, 0);
}

void putDocumentHeader(Region& image, const Document& document) {
    // The cast loses nothing, as checkDocument has capped the count at 7FFFh.
    image.putWord(layout::kLineCountAt, static_cast<uint16_t>(document.lines.size()));
    image.putByte(layout::kTextAttrAt, kComposedTextAttr);
    image.putByte(layout::kStatusAttrAt, kComposedStatusAttr);
    image.put(layout::kMarkPairsAt, kMarkPairs);
    image.put(layout::kSpareMarkPairAt, kSpareMarkPair);
    image.put(layout::kGeneratorStampAt, kGeneratorStamp);
    image.put(layout::kExportNameAt, document.exportName);
    image.putWord(layout::kExportNameEndAt, 0);
    // Each row takes 39 + 2 = 41 bytes, so the second starts at 153h, and after 16 rows the offset
    // is 3BAh, where the variables begin.
    uint16_t row = layout::kHelpBoxAt;
    for (std::string_view text : texts::kHelpBoxRows) {
        image.put(row, text);
        image.put(static_cast<uint16_t>(row + text.size()), texts::kLineEnd);
        row = static_cast<uint16_t>(row + text.size() + texts::kLineEnd.size());
    }
}

// Proves at compile time what the loop in putDocumentHeader takes for granted: rows of equal
// length that together end exactly at the viewer's variables.
constexpr bool helpRowsFill() {
    std::size_t size = 0;
    for (std::string_view row : texts::kHelpBoxRows) {
        if (row.size() != layout::kHelpBoxRowChars) {
            return false;
        }
        size += row.size() + texts::kLineEnd.size();
    }
    return size == layout::kHelpBoxSize && layout::kHelpBoxAt + size == layout::kVariablesAt;
}
static_assert(helpRowsFill());

// Lays the records end to end with no table of offsets, so a record is found by stepping over the
// lengths before it. A first line "ab" puts 02h at 10D3h and its characters at 10D4h and 10D5h;
// the next record starts at 10D6h. The 16-bit offset cannot wrap, because checkDocument keeps the
// end at or below F7FEh.
void putRecords(Region& image, const Document& document) {
    uint16_t at = layout::kFirstRecordAt;
    for (const std::string& line : document.lines) {
        image.putByte(at, static_cast<uint8_t>(line.size()));
        image.put(static_cast<uint16_t>(at + 1), line);
        at = static_cast<uint16_t>(at + 1 + line.size());
    }
}

}  // namespace

// Takes nothing from a document, which is what makes the region the same in every image. It is
// 10D3h - 3BAh = 3353 bytes long, and all that follows the five bytes of start-up code stays zero.
std::vector<uint8_t> viewerRegion() {
    Region region(layout::kVariablesAt, layout::kFirstRecordAt - layout::kVariablesAt);
    region.put(layout::kVariablesAt, variables::startValues());
    for (const Placement& placement : kTexts) {
        region.put(placement.offset, placement.text);
    }
    region.putWord(layout::kUnknownSwitchMessageCountAt,
                   static_cast<uint16_t>(texts::kUnknownSwitchMessage.size()));
    region.putWord(layout::kUsageTextCountAt, kUsageLength);
    region.putByte(layout::kPagePromptCountAt, static_cast<uint8_t>(texts::kPagePrompt.size()));
    region.put(layout::kStartupCodeAt, kStartupCode);
    // bytes() returns a reference to a member, so without the move the vector would be copied.
    return std::move(region.bytes());
}

ComposeResult composeImage(const Document& document) {
    // Has to come before any write. On refusal the file stays empty and the text is set, which is
    // what ok() tests.
    if (std::optional<std::string> wrong = checkDocument(document)) {
        return {{}, std::move(*wrong)};
    }
    std::size_t recordBytes = 0;
    for (const std::string& line : document.lines) {
        recordBytes += 1 + line.size();
    }
    // The fixed part, 100h to 10D2h, is 4051 bytes; a document of one "x" adds 2 and gives 4053.
    // The region must have exactly this size for the last record to fit.
    const std::size_t imageSize = layout::kFirstRecordAt - layout::kImageAt + recordBytes;

    Region image(layout::kImageAt, imageSize);
    image.put(layout::kEntryJumpAt, kEntryJump);
    putDocumentHeader(image, document);
    image.put(layout::kVariablesAt, viewerRegion());
    putRecords(image, document);

    // The file header lies outside the segment, so it is built apart from the image, whose offsets
    // count from 100h, and the image is appended behind it.
    std::vector<uint8_t> file(pf::kHeaderSize);
    putFileHeader(file, imageSize);
    file.insert(file.end(), image.bytes().begin(), image.bytes().end());
    return {std::move(file), {}};
}

}  // namespace docimage
