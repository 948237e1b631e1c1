/*
 * Turns reports of absolute cells into the relative motion and button changes a sink takes. The
 * last cell and the buttons held carry over from one report to the next, so reports must come in
 * order.
 */
#include "host/terminalmouse.h"

namespace host {

void MouseTracker::deliver(const MouseReport& report, pc::InputSink& sink) {
    // Motion goes first, so that a press or release counts at its own cell.
    moveTo(report.row, report.column, sink);
    switch (report.action) {
        case MouseReport::Action::Press:
            press(report.button, sink);
            break;
        case MouseReport::Action::Release:
            release(report.button, sink);
            break;
        case MouseReport::Action::ReleaseAll:
            // The report names no button; release() passes on just those held.
            release(pc::MouseButton::Left, sink);
            release(pc::MouseButton::Right, sink);
            break;
        case MouseReport::Action::WheelUp:
            sink.mouseMotion(0, -pc::mouse::kMickeysPerRow);
            break;
        case MouseReport::Action::WheelDown:
            sink.mouseMotion(0, pc::mouse::kMickeysPerRow);
            break;
        case MouseReport::Action::Motion:
            break;
    }
}

void MouseTracker::moveTo(int row, int column, pc::InputSink& sink) {
    // The first report only sets the starting cell. From row 5, column 10 to row 7, column 9 sends
    // minus one column and plus two rows, in mickeys.
    if (placed_ && (row != row_ || column != column_)) {
        sink.mouseMotion((column - column_) * pc::mouse::kMickeysPerColumn,
                         (row - row_) * pc::mouse::kMickeysPerRow);
    }
    placed_ = true;
    row_ = row;
    column_ = column;
}

void MouseTracker::press(pc::MouseButton button, pc::InputSink& sink) {
    down(button) = true;
    sink.mousePress(button);
}

// A release of a button that is not down (its press came before the
// reports were switched on) is not passed on.
void MouseTracker::release(pc::MouseButton button, pc::InputSink& sink) {
    if (down(button)) {
        down(button) = false;
        sink.mouseRelease(button);
    }
}

}  // namespace host
