// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

KeyCode Viewer::showHelp() { notBuilt("showHelp"); }
uint8_t Viewer::helpAttr() const { notBuilt("helpAttr"); }

}  // namespace viewer
