// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

void Viewer::drawPageDirect() { notBuilt("drawPageDirect"); }
void Viewer::drawPageDos() { notBuilt("drawPageDos"); }
Viewer::DrawnLine Viewer::drawLineDirect(uint16_t, uint16_t, uint8_t) { notBuilt("drawLineDirect"); }
void Viewer::clearTextArea() { notBuilt("clearTextArea"); }
void Viewer::waitRetrace() { notBuilt("waitRetrace"); }
void Viewer::drawStatusText(uint16_t) { notBuilt("drawStatusText"); }
void Viewer::drawStatusLine() { notBuilt("drawStatusLine"); }
void Viewer::drawInitialStatus() { notBuilt("drawInitialStatus"); }
void Viewer::setCursor(uint8_t, uint8_t) { notBuilt("setCursor"); }
void Viewer::writeStdout(uint16_t, uint16_t) { notBuilt("writeStdout"); }

}  // namespace viewer
