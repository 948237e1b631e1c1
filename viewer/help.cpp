// The help box: the header's 656 bytes shown at the top left of the page
// until ESC or the right mouse button.
#include "docimage/layout.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

// The window is one row and two columns larger than the box of 16 rows by
// 39 characters, so the box stands on a blank margin.
constexpr uint8_t kWindowBottom = layout::kHelpBoxRows;
constexpr uint8_t kWindowRight = layout::kHelpBoxRowChars + 1;
constexpr int kHelpMark = 2;  // the third mark pair colours the window
constexpr uint8_t kMonochromeHelpAttr = 0x0F;

}  // namespace

uint8_t Viewer::helpAttr() const {
    if (screen.videoSegment == pc::kColourSegment) {
        return header_.markPair(kHelpMark).markAttr;
    }
    return kMonochromeHelpAttr;
}

KeyCode Viewer::showHelp() {
    machine_.biosScrollUp(pc::kBlankWholeWindow, helpAttr(), 0, 0, kWindowBottom, kWindowRight);
    setCursor(0, 0);
    // The console writes characters only, so the box takes the window's
    // attribute; each CR LF starts the next row at column 0.
    writeStdout(layout::kHelpBoxAt, layout::kHelpBoxSize);
    while (lowByte(readKey()) != pc::kEsc) {
        // Every other key and mouse event is read and dropped.
    }
    view.forceRedraw = 1;
    return kRedrawOnlyKey;
}

}  // namespace viewer
