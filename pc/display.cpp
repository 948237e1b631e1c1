// The text buffers at B800h and B000h, the display ports, and the screen as
// the edge is shown it.
#include <algorithm>
#include <stdexcept>

#include "pc/machine.h"

namespace pc {

// The status port reports a retrace on every retracePeriod-th read; any other
// port but the status port reads as the floating bus. A program that reads the
// status port watches the retrace, which comes without input: it is not one
// that only waits for input.
uint8_t Machine::portIn(uint16_t port) {
    if (port != kStatusPort) {
        return kFloatingBus;
    }
    noteActivity();
    ++statusPortReads_;
    const unsigned period = std::max(config_.retracePeriod, 1u);
    return statusPortReads_ % period == 0 ? kRetraceBit | kDisplayInactiveBit : 0;
}

void Machine::portOut(uint16_t port, uint8_t value) {
    noteActivity();
    if (port == kModeControlPort) {
        modeControl_ = value;
        ++modeControlWrites_;
    }
}

uint8_t Machine::videoRead(uint16_t segment, uint16_t offset) const {
    if (segment != kColourSegment && segment != kMonoSegment) {
        return 0;
    }
    return textBuffer(segment).read(offset);
}

const TextBuffer& Machine::textBuffer(uint16_t segment) const {
    if (segment == kColourSegment) {
        return colour_;
    }
    if (segment == kMonoSegment) {
        return mono_;
    }
    throw std::out_of_range("no text buffer at this segment");
}

uint16_t Machine::displaySegment() const {
    return monochromeAdapter() ? kMonoSegment : kColourSegment;
}

ScreenView Machine::screenView() const {
    ScreenView view;
    view.cells =
        displayBuffer().bytes().first(static_cast<std::size_t>(kColumns * kRows * kCellBytes));
    view.cursorRow = cursorRow_;
    view.cursorColumn = cursorColumn_;
    view.cursorVisible = (cursorStart_ & kCursorHiddenBit) == 0;
    view.blinkEnabled = (modeControl_ & kBlinkBit) != 0;
    view.borderColour = border_;
    view.screenMode = screenMode_;
    return view;
}

// Hands the edge the screen, unless it already shows exactly this.
void Machine::present() {
    const ScreenView view = screenView();
    PresentedScreen now;
    std::copy(view.cells.begin(), view.cells.end(), now.cells.begin());
    now.cursorRow = view.cursorRow;
    now.cursorColumn = view.cursorColumn;
    now.cursorVisible = view.cursorVisible;
    now.blinkEnabled = view.blinkEnabled;
    now.borderColour = view.borderColour;
    now.screenMode = view.screenMode;
    if (presentedOnce_ && now == presented_) {
        return;
    }
    presented_ = now;
    presentedOnce_ = true;
    edge_.present(view);
}

// Any write, clear or cursor placement on the screen: from then on it is the
// program's screen.
void Machine::touchScreen() {
    noteActivity();
    screenMode_ = true;
}

// With an EGA or VGA BIOS the mode in effect decides; otherwise the
// equipment list's initial video mode does.
bool Machine::monochromeAdapter() const {
    if (config_.egaBios) {
        return config_.monochrome;
    }
    return (config_.equipmentVideo & equipment::kVideoMask) == equipment::kVideoMonochrome;
}

TextBuffer& Machine::displayBuffer() {
    return monochromeAdapter() ? mono_ : colour_;
}

const TextBuffer& Machine::displayBuffer() const {
    return monochromeAdapter() ? mono_ : colour_;
}

}  // namespace pc
