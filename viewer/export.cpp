// Export to a file and printing: both write every line, TABs expanded and
// each followed by CR LF, through writeAllLines.
#include <vector>

#include "docimage/layout.h"
#include "docimage/records.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

constexpr uint8_t kQuestionRow = 10;
constexpr uint8_t kExportQuestionColumn = 5;
constexpr uint8_t kPrinterQuestionColumn = 29;
constexpr uint16_t kNormalFile = 0;      // the attribute of the created file
constexpr uint8_t kLowerCaseBit = 0x20;  // folds Y to y, and so 59h to 79h
constexpr uint8_t kYes = 'y';

// The key code handed to the key step after a yes to the export question:
// an extended code that is neither ESC nor a navigation key, so the page
// comes back at the same top.
constexpr KeyCode kAfterExport = 0x0000;

bool answersYes(KeyCode answer) {
    return (lowByte(answer) | kLowerCaseBit) == kYes;
}

// "DOS Write Error." at the cursor, then the exit tail: the screen stays as
// it is.
[[noreturn]] void reportWriteError(Viewer& viewer) {
    viewer.writeStdout(layout::kWriteErrorMessageAt, layout::kWriteErrorMessageLength);
    viewer.exitProgram();
}

// Writes count bytes of the segment to the handle and gives the byte count
// written. A write that fails or completes short (a full disk) has lost part
// of the text, so it ends the program with the write error.
uint16_t writeWhole(Viewer& viewer, uint16_t handle, uint16_t offset, uint16_t count) {
    const std::vector<uint8_t> bytes = viewer.segment().read(offset, count);
    const pc::DosResult result = viewer.machine().dosWrite(handle, bytes);
    if (!result.ok || result.value < count) {
        reportWriteError(viewer);
    }
    return result.value;
}

}  // namespace

uint16_t Viewer::writeAllLines(uint16_t handle) {
    uint16_t record = layout::kFirstRecord;
    uint16_t lastResult = 0;
    do {
        const docimage::RecordText text = docimage::recordLength(segment_, record);
        const docimage::ExpandedLine line = docimage::expandTabs(segment_, text.text, text.length);
        ++view.lineCounter;
        writeWhole(*this, handle, line.buffer, line.length);
        lastResult = writeWhole(*this, handle, layout::kLineEndAt, layout::kLineEndLength);
        record = line.next;
    } while (view.lineCounter != header_.lineCount());
    return lastResult;
}

KeyCode Viewer::exportText() {
    clearTextArea();
    setCursor(kQuestionRow, kExportQuestionColumn);
    writeStdout(layout::kExportQuestionAt, layout::kExportQuestionLength);
    const KeyCode answer = readKey();
    view.redrawPending = 1;
    view.forceRedraw = 1;
    if (!answersYes(answer)) {
        return answer;
    }

    // A create that fails is reported like a failed write: the user asked
    // for the file and must not be left believing it was written. DOS's
    // create refuses a name that would leave the current directory.
    const pc::DosResult created = machine_.dosCreate(header_.exportName(), kNormalFile);
    if (!created.ok) {
        reportWriteError(*this);
    }
    exportHandle = created.value;
    view.lineCounter = 0;
    writeAllLines(exportHandle);
    machine_.dosClose(exportHandle);
    return kAfterExport;
}

KeyCode Viewer::printText() {
    clearTextArea();
    setCursor(kQuestionRow, kPrinterQuestionColumn);
    writeStdout(layout::kPrinterQuestionAt, layout::kPrinterQuestionLength);
    const auto answer = static_cast<KeyCode>(readKey() | kLowerCaseBit);
    view.redrawPending = 1;
    view.forceRedraw = 1;
    if (!answersYes(answer)) {
        return answer;
    }
    view.lineCounter = 0;
    return writeAllLines(pc::kPrinterHandle);
}

}  // namespace viewer
