/*
 * Turns absolute cell reports into relative mouse motion and button changes, sending the motion
 * first so that a press or release follows the move to its cell.
 */
#include "console/terminalmouse.h"

namespace console {

void MouseTracker::deliver(const MouseReport& report, InputSink& sink) {
    moveTo(report.row, report.column, sink);
    switch (report.action) {
        case MouseReport::Action::Press:
            press(report.button, sink);
            break;
        case MouseReport::Action::Release:
            release(report.button, sink);
            break;
        case MouseReport::Action::ReleaseAll:
            // The report names no button, so both are tried; release skips one that is not down.
            release(MouseButton::Left, sink);
            release(MouseButton::Right, sink);
            break;
        case MouseReport::Action::WheelUp:
            // The wheel becomes one row of vertical motion; row_ stays at the reported cell.
            sink.mouseMotion(0, -kMickeysPerRow);
            break;
        case MouseReport::Action::WheelDown:
            sink.mouseMotion(0, kMickeysPerRow);
            break;
        case MouseReport::Action::Motion:
            break;
    }
}

void MouseTracker::moveTo(int row, int column, InputSink& sink) {
    // The first report only sets the starting cell. After that, going from column 10 to 12 sends 2
    // * kMickeysPerColumn.
    if (placed_ && (row != row_ || column != column_)) {
        sink.mouseMotion((column - column_) * kMickeysPerColumn, (row - row_) * kMickeysPerRow);
    }
    placed_ = true;
    row_ = row;
    column_ = column;
}

void MouseTracker::press(MouseButton button, InputSink& sink) {
    down(button) = true;
    sink.mousePress(button);
}

// A release of a button that is not down (its press came before the
// reports were switched on) is not passed on.
void MouseTracker::release(MouseButton button, InputSink& sink) {
    if (down(button)) {
        down(button) = false;
        sink.mouseRelease(button);
    }
}

}  // namespace console
