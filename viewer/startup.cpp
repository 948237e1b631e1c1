// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

Viewer::Viewer(console::Machine& machine, docimage::Segment& segment) : machine_(machine), segment_(segment), header_(segment) {}
void Viewer::runViewer() { notBuilt("runViewer"); }
void Viewer::initViewer() { notBuilt("initViewer"); }
bool Viewer::mainLoopPass() { notBuilt("mainLoopPass"); }
void Viewer::selectVideoBuffer() { notBuilt("selectVideoBuffer"); }
Viewer::EgaInfo Viewer::hasEgaInfo() { notBuilt("hasEgaInfo"); }
void Viewer::resetScreen() { notBuilt("resetScreen"); }
void Viewer::clearScreen() { notBuilt("clearScreen"); }
void Viewer::hideCursor() { notBuilt("hideCursor"); }
void Viewer::restoreCursor() { notBuilt("restoreCursor"); }
void Viewer::quitPath() { notBuilt("quitPath"); }
void Viewer::exitViewer() { notBuilt("exitViewer"); }
void Viewer::exitProgram() { notBuilt("exitProgram"); }

}  // namespace viewer
