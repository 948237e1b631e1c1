// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

void Viewer::readSwitch() { notBuilt("readSwitch"); }
void Viewer::usagePath() { notBuilt("usagePath"); }
void Viewer::hardCopy() { notBuilt("hardCopy"); }

}  // namespace viewer
