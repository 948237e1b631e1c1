// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

void Viewer::detectMouse() { notBuilt("detectMouse"); }
KeyCode Viewer::readKey() { notBuilt("readKey"); }

}  // namespace viewer
