// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

uint16_t Viewer::writeAllLines(uint16_t) { notBuilt("writeAllLines"); }
KeyCode Viewer::exportText() { notBuilt("exportText"); }
KeyCode Viewer::printText() { notBuilt("printText"); }

}  // namespace viewer
