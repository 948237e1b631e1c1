// The command-line switch and the hard copy: one switch read from the
// command tail at start-up; /h prints every record as stored and ends the
// program, and a tail that is not understood shows the usage text.
#include "docimage/characters.h"
#include "docimage/layout.h"
#include "docimage/records.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

// The word at 80h holds the tail's length byte and its first character.
constexpr uint16_t kEmptyTail = docimage::kCarriageReturn << 8;  // length 0, then CR
constexpr uint16_t kOneBlankTail = docimage::kBlank << 8 | 1;
constexpr uint16_t kSwitchMarkAt = layout::kCommandTailAt + 2;  // second character of the tail
constexpr uint16_t kSwitchLetterAt = layout::kCommandTailAt + 3;
constexpr uint8_t kSlash = '/';
constexpr uint8_t kHardCopyLetter = 'h';

// The switches that let start-up go on, and what each sets in RunMode.
struct Switch {
    uint8_t letter;
    void (*apply)(RunMode&);
};
constexpr Switch kSwitches[] = {
    {'s', [](RunMode& m) { m.directVideo = 0; }},
    {'c', [](RunMode& m) { m.noRetraceWait = 0; }},
    {'p',
     [](RunMode& m) {
         m.pauseMode = 1;
         m.directVideo = 0;
     }},
};

}  // namespace

// Reads the word at 80h and the bytes at 82h and 83h, nothing else of the
// tail; returns only when start-up is to go on.
void Viewer::readSwitch() {
    const uint16_t head = segment_.word(layout::kCommandTailAt);
    if (head == kEmptyTail || head == kOneBlankTail) {
        return;
    }
    if (segment_.byte(kSwitchMarkAt) != kSlash) {
        usagePath();
    }
    const uint8_t letter = segment_.byte(kSwitchLetterAt);
    if (letter == kHardCopyLetter) {
        hardCopy();
    }
    for (const Switch& known : kSwitches) {
        if (letter == known.letter) {
            known.apply(mode);
            return;
        }
    }
    usagePath();
}

// Both texts go out at the cursor DOS left, by their stored counts; the
// screen is neither cleared nor reset.
void Viewer::usagePath() {
    writeStdout(layout::kUsageTextAt, segment_.word(layout::kUsageTextCountAt));
    writeStdout(layout::kUnknownSwitchMessageAt,
                segment_.word(layout::kUnknownSwitchMessageCountAt));
    exitProgram();
}

// The printer question at the cursor DOS left, with the cursor shown; after
// a yes every record goes to the printer as stored, TABs, chapter marks and
// mark bytes unchanged, each followed by CR LF, then two form feeds. Every
// write goes out whole or ends the copy with the write error.
void Viewer::hardCopy() {
    writeStdout(layout::kPrinterQuestionAt, layout::kPrinterQuestionLength);
    restoreCursor();
    if (!answersYes(readKey())) {
        exitProgram();
    }
    view.lineCounter = 0;
    uint16_t record = layout::kFirstRecordAt;
    do {
        const docimage::RecordText text = docimage::recordLength(segment_, record);
        writeWhole(pc::kPrinterHandle, text.text, text.length);
        writeWhole(pc::kPrinterHandle, layout::kLineEndAt, layout::kLineEndLength);
        ++view.lineCounter;
        record = docimage::nextRecord(text);
    } while (view.lineCounter < header_.lineCount());
    writeWhole(pc::kPrinterHandle, layout::kFormFeedsAt, layout::kFormFeedsLength);
    exitProgram();
}

}  // namespace viewer
