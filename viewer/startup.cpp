// Start-up, the main loop and every way out: the entry point detects the
// mouse, saves and hides the cursor, chooses the text buffer, applies the
// command-line switch and prepares the screen; each pass of the main loop
// draws when a redraw is pending, paints the highlight and runs one key step.
#include "screenplaces.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr uint8_t kHiddenCursorStart = pc::kCursorHiddenBit;
constexpr uint8_t kHiddenCursorEnd = 0x00;

// The border takes the background colour.
constexpr int kBorderShift = pc::attribute::kBackgroundShift;
constexpr uint8_t kModeControlText = pc::kText80x25Bit | pc::kVideoEnableBit;  // blinking off
constexpr uint8_t kExitAttr = pc::kNormalAttribute;  // the screen is left as DOS keeps it
constexpr uint8_t kExitCode = 0;

}  // namespace

Viewer::Viewer(pc::Machine& machine, docimage::Segment& segment)
    : machine_(machine), segment_(segment), header_(segment) {}

void Viewer::runViewer() {
    startViewer();
    while (!mainLoopPass()) {
    }
    quitPath();
}

void Viewer::startViewer() {
    detectMouse();
    const pc::CursorInfo cursor = machine_.biosReadCursor(pc::kVideoPage);
    screen.savedCursorStart = cursor.startLine;
    screen.savedCursorEnd = cursor.endLine;
    initViewer();
}

void Viewer::initViewer() {
    hideCursor();
    selectVideoBuffer();
    readSwitch();
    if (screen.videoSegment == pc::kColourSegment) {
        screen.pageAttr = header_.textAttr();
        resetScreen();
    } else {
        clearScreen();
    }
    drawInitialStatus();
}

bool Viewer::mainLoopPass() {
    if (view.redrawPending == 1) {
        view.pageTop = view.lineCounter;
        if (mode.directVideo == 1) {
            drawPageDirect();
        } else {
            drawPageDos();
        }
    }
    paintHighlight();
    return keyStep();
}

// An EGA or VGA answer decides alone; without one the equipment list's
// initial video mode does.
void Viewer::selectVideoBuffer() {
    const EgaInfo ega = hasEgaInfo();
    bool monochrome = ega.monochrome;
    if (!ega.answered) {
        const uint16_t equipment = machine_.biosEquipmentList();
        monochrome = ((equipment >> pc::equipment::kVideoShift) & pc::equipment::kVideoMask) ==
                     pc::equipment::kVideoMonochrome;
    }
    screen.videoSegment = monochrome ? pc::kMonoSegment : pc::kColourSegment;
}

Viewer::EgaInfo Viewer::hasEgaInfo() {
    const uint16_t answer = machine_.biosEgaInfo(pc::kEgaInfoPreset);
    if (answer == pc::kEgaInfoPreset) {
        return {false, false};
    }
    return {true, highByte(answer) != 0};
}

// The fill waits for the retrace once, whatever the switch says, and runs on
// whichever buffer is in use.
void Viewer::resetScreen() {
    waitRetrace();
    fillCells(pc::kTextBufferCells, pc::kBlank, screen.pageAttr);
    machine_.biosSetBorder(static_cast<uint8_t>(screen.pageAttr >> kBorderShift));
    machine_.portOut(pc::kModeControlPort, kModeControlText);
}

void Viewer::clearScreen() {
    machine_.biosScrollUp(pc::kBlankWholeWindow, screen.pageAttr, 0, 0, pc::kLastRow,
                          pc::kLastColumn);
}

void Viewer::hideCursor() {
    machine_.biosSetCursorShape(kHiddenCursorStart, kHiddenCursorEnd);
}

// Sets exactly the shape saved at start-up: a cursor hidden then stays hidden.
void Viewer::restoreCursor() {
    machine_.biosSetCursorShape(screen.savedCursorStart, screen.savedCursorEnd);
}

void Viewer::quitPath() {
    setCursor(kStatusRow, kStatusParkColumn);
    exitViewer();
}

void Viewer::exitViewer() {
    screen.pageAttr = kExitAttr;
    resetScreen();
    exitProgram();
}

// The exit tail: the screen stays as it is.
void Viewer::exitProgram() {
    restoreCursor();
    machine_.dosTerminate(kExitCode);
}

}  // namespace viewer
