#pragma once

#include "console/edge.h"
#include "console/terminalinput.h"

namespace console {

// The PC mouse driver counts 8 mickeys per text column and 16 per text row.
inline constexpr int kMickeysPerColumn = 8;
inline constexpr int kMickeysPerRow = 16;

// Turns the terminal's mouse reports, which give cells, into what the PC's
// mouse driver counts: presses and releases of the left and right buttons,
// and motion in mickeys from one reported cell to the next. A wheel notch is
// one row of vertical motion.
class MouseTracker {
  public:
    void deliver(const MouseReport& report, InputSink& sink);

  private:
    void moveTo(int row, int column, InputSink& sink);
    void press(MouseButton button, InputSink& sink);
    void release(MouseButton button, InputSink& sink);
    bool& down(MouseButton button) { return button == MouseButton::Left ? leftDown_ : rightDown_; }

    bool placed_ = false;  // no report yet: the first one only sets the place
    int row_ = 0;
    int column_ = 0;
    bool leftDown_ = false;
    bool rightDown_ = false;
};

}  // namespace console
