#pragma once

#include "host/terminalinput.h"
#include "pc/edge.h"

namespace host {

// Turns the terminal's mouse reports, which give cells, into what the PC's
// mouse driver counts: presses and releases of the left and right buttons,
// and motion in mickeys from one reported cell to the next. A wheel notch is
// one row of vertical motion.
class MouseTracker {
  public:
    void deliver(const MouseReport& report, pc::InputSink& sink);

  private:
    void moveTo(int row, int column, pc::InputSink& sink);
    void press(pc::MouseButton button, pc::InputSink& sink);
    void release(pc::MouseButton button, pc::InputSink& sink);
    bool& down(pc::MouseButton button) {
        return button == pc::MouseButton::Left ? leftDown_ : rightDown_;
    }

    bool placed_ = false;  // no report yet: the first one only sets the place
    // The cell of the last report, from 0, as the terminal counts it.
    int row_ = 0;
    int column_ = 0;
    // Whether the button is down as the driver was last told.
    bool leftDown_ = false;
    bool rightDown_ = false;
};

}  // namespace host
