// The key step: one key code through the command keys, the quit test, the
// pause-mode paging, the ordinary-key handler and the navigation keys; and
// the paging arithmetic that turns every move into an allowed page top.
#include <cstdint>
#include <limits>

#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr uint16_t kPageLessOneLine = ViewState::pageHeight - 1;
constexpr uint16_t kTwoPages = 2 * ViewState::pageHeight;
constexpr uint16_t kAboveLineZero = 0xFFFF;  // one line above line 0, read as line 0

// Line numbers live in 16 bits; the moves compare them as signed numbers.
int16_t asSigned(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

uint16_t homeTop(Viewer&) {
    return 0;
}

uint16_t endTop(Viewer& viewer) {
    return viewer.clampTop(asSigned(viewer.header().lineCount() - ViewState::pageHeight));
}

// The navigation codes, from the keys and from the mouse alike.
struct NavigationKey {
    uint8_t scanCode;
    uint16_t (*move)(Viewer&);
};

constexpr NavigationKey kNavigationKeys[] = {
    {pc::scan::kPgDn, [](Viewer& viewer) { return viewer.pageDown(); }},
    {pc::scan::kPgUp, [](Viewer& viewer) { return viewer.pageUp(); }},
    {pc::scan::kUp, [](Viewer& viewer) { return viewer.lineUp(); }},
    {pc::scan::kDown, [](Viewer& viewer) { return viewer.lineDown(); }},
    {pc::scan::kHome, homeTop},
    {pc::scan::kEnd, endTop},
};

// An ordinary key: with forceRedraw set it only has the page drawn again
// where it is; otherwise the handler decides, and no redraw is asked for
// unless it asks again itself (the page jump).
uint16_t ordinaryKeyTop(Viewer& viewer, KeyCode key) {
    ViewState& view = viewer.view;
    if (view.forceRedraw != 0) {
        view.redrawPending = 1;
        view.forceRedraw = 0;
        return view.pageTop;
    }
    view.redrawPending = 0;
    return viewer.handleCharKey(lowByte(key));
}

// An extended key: a navigation code moves the view and keeps the redraw
// request and forceRedraw as they are; any other code keeps the page top and
// either uses up forceRedraw (the page is drawn again) or withdraws the
// redraw.
uint16_t extendedKeyTop(Viewer& viewer, KeyCode key) {
    for (const NavigationKey& navigation : kNavigationKeys) {
        if (navigation.scanCode == lowByte(key)) {
            return navigation.move(viewer);
        }
    }
    ViewState& view = viewer.view;
    if (view.forceRedraw != 0) {
        view.forceRedraw = 0;
    } else {
        view.redrawPending = 0;
    }
    return view.pageTop;
}

}  // namespace

bool Viewer::keyStep() {
    view.redrawPending = 1;
    const CommandResult command = handleCommandKey(readKey());
    uint16_t targetTop = 0;
    if (command.searchRequested) {
        targetTop = findNext().targetTop;
    } else {
        clearMatch();
        const KeyCode key = command.key;
        // The low byte alone: the ESC key, the right mouse button (001Bh) and
        // any value a command hands back with that low byte all quit.
        if (lowByte(key) == pc::kEsc) {
            return true;
        }
        if (mode.pauseMode != 0) {
            if (view.lineCounter >= header_.lineCount()) {
                exitViewer();
            }
            targetTop = pageDown();
        } else if (!isExtended(key)) {
            targetTop = ordinaryKeyTop(*this, key);
        } else {
            targetTop = extendedKeyTop(*this, key);
        }
    }
    if (targetTop == kAboveLineZero) {
        targetTop = 0;
    }
    view.lineCounter = targetTop;
    return false;
}

void Viewer::clearMatch() {
    search.matchRow = 0;
    search.matchColumn = 0;
    search.searchStart = 0;
    search.highlightOn = 0;
}

// At or past the end the page stays where it is; above line 0 it is line 0.
// A top on the last line itself is allowed.
uint16_t Viewer::clampTop(int16_t wanted) {
    if (wanted >= static_cast<int16_t>(header_.lineCount())) {
        return view.pageTop;
    }
    if (wanted < 0) {
        return 0;
    }
    return static_cast<uint16_t>(wanted);
}

// The first line of page p, counted from 1. The product is formed in full:
// a first line beyond the signed 16-bit range lies past the end of every
// document, so no page number wraps round to an earlier page.
uint16_t Viewer::pageToTop(uint16_t page) {
    if (page == 0) {
        return view.pageTop;
    }
    const uint32_t firstLine = uint32_t{ViewState::pageHeight} * (uint32_t{page} - 1);
    if (firstLine > static_cast<uint32_t>(std::numeric_limits<int16_t>::max())) {
        return view.pageTop;
    }
    return clampTop(static_cast<int16_t>(firstLine));
}

// The moves from lineCounter act on what is on the screen: it is the line
// after the last line drawn, so a short last page shifts them off the grid.
uint16_t Viewer::pageDown() {
    return clampTop(asSigned(view.lineCounter));
}

uint16_t Viewer::pageUp() {
    if (asSigned(view.lineCounter - ViewState::pageHeight) <= 0) {
        return 0;
    }
    return clampTop(asSigned(view.lineCounter - kTwoPages));
}

uint16_t Viewer::lineUp() {
    return clampTop(asSigned(view.pageTop - 1));
}

uint16_t Viewer::lineDown() {
    return clampTop(asSigned(view.lineCounter - kPageLessOneLine));
}

}  // namespace viewer
