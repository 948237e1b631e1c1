// The machine as a whole: its start and its end. Each device is defined in a
// file of its own: dos.cpp, videobios.cpp, display.cpp and mouse.cpp.
#include "pc/machine.h"

namespace pc {

Machine::Machine(Edge& edge, DisplayConfig config)
    : edge_(edge),
      config_(config),
      cursorRow_(config.cursorRow),
      cursorColumn_(config.cursorColumn),
      cursorStart_(config.cursorStart),
      cursorEnd_(config.cursorEnd),
      mouseInstalled_(edge.mouseAvailable()) {
    colour_.fillBlank();
    mono_.fillBlank();
}

Machine::~Machine() {
    closeFiles();
}

}  // namespace pc
