// Export to a file and printing: both write every line, TABs expanded and
// each followed by CR LF, through writeAllLines. Every write that must go out
// whole, the hard copy's included, goes through writeWhole, which ends the
// program with the one write error when part of the text is lost; every
// yes/no question takes its answer through answersYes.
#include "casefold.h"
#include "docimage/layout.h"
#include "docimage/records.h"
#include "screenplaces.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

constexpr uint16_t kNormalFile = 0;  // the attribute of the created file

// The print question's answer: the key with bit 5 of its low byte set, the
// high byte unchanged. It is what a no hands to the key step, so the answer
// never reads as ESC (1Bh becomes 3Bh) nor as a navigation code.
KeyCode withLowerCaseBit(KeyCode key) {
    return static_cast<KeyCode>(key | kLowerCaseBit);
}

// The question alone on row 10 of the cleared page area, the cursor still
// hidden; gives the answer. Whatever it is, the page area no longer shows the
// page, so both redraw flags are set.
KeyCode ask(Viewer& viewer, uint8_t column, uint16_t question, uint16_t length) {
    viewer.clearTextArea();
    viewer.setCursor(kQuestionRow, column);
    viewer.writeStdout(question, length);
    const KeyCode answer = viewer.readKey();
    viewer.view.redrawPending = 1;
    viewer.view.forceRedraw = 1;
    return answer;
}

}  // namespace

// The high byte is not looked at, so the extended keys with the scan codes
// 59h (Shift-F6) and 79h (Alt-2) answer yes as well.
bool Viewer::answersYes(KeyCode answer) {
    const uint8_t low = lowByte(answer);
    return low == 'y' || low == 'Y';
}

// "DOS Write Error." and CR LF at the cursor, then the exit tail: the screen
// stays as it is.
void Viewer::reportWriteError() {
    writeStdout(layout::kWriteErrorMessageAt, layout::kWriteErrorMessageLength);
    exitProgram();
}

// A write that fails or completes short (a full disk, a printer that takes
// fewer bytes) has lost part of the text, so it ends the program with the
// write error instead of ending as if the whole text had gone out.
uint16_t Viewer::writeWhole(uint16_t handle, uint16_t offset, uint16_t count) {
    const pc::DosResult result = writeSegment(handle, offset, count);
    if (!result.ok || result.value < count) {
        reportWriteError();
    }
    return result.value;
}

uint16_t Viewer::writeAllLines(uint16_t handle) {
    uint16_t record = layout::kFirstRecordAt;
    uint16_t lineEndCount = 0;
    do {
        const docimage::RecordText text = docimage::recordLength(segment_, record);
        const docimage::ExpandedLine line = docimage::expandTabs(segment_, text.text, text.length);
        ++view.lineCounter;
        writeWhole(handle, line.buffer, line.length);
        lineEndCount = writeWhole(handle, layout::kLineEndAt, layout::kLineEndLength);
        record = line.next;
    } while (view.lineCounter != header_.lineCount());
    return lineEndCount;
}

KeyCode Viewer::exportText() {
    const KeyCode answer =
        ask(*this, kExportQuestionColumn, layout::kExportQuestionAt, layout::kExportQuestionLength);
    if (!answersYes(answer)) {
        return answer;
    }

    // A create that fails is reported like a failed write: the user asked
    // for the file and must not be left believing it was written. DOS's
    // create refuses a name that would leave the current directory.
    const pc::DosResult created = machine_.dosCreate(header_.exportName(), kNormalFile);
    if (!created.ok) {
        reportWriteError();
    }
    exportHandle = created.value;
    view.lineCounter = 0;
    writeAllLines(exportHandle);
    machine_.dosClose(exportHandle);
    return kRedrawOnlyKey;
}

KeyCode Viewer::printText() {
    const KeyCode answer = withLowerCaseBit(ask(
        *this, kPrinterQuestionColumn, layout::kPrinterQuestionAt, layout::kPrinterQuestionLength));
    if (!answersYes(answer)) {
        return answer;
    }
    view.lineCounter = 0;
    // The line end's byte count, 0002h, reaches the key step as an extended
    // code without a meaning: the page comes back at the same top.
    return writeAllLines(pc::kPrinterHandle);
}

}  // namespace viewer
