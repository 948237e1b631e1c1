// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

bool Viewer::keyStep() { notBuilt("keyStep"); }
void Viewer::clearMatch() { notBuilt("clearMatch"); }
uint16_t Viewer::clampTop(int16_t) { notBuilt("clampTop"); }
uint16_t Viewer::pageToTop(uint16_t) { notBuilt("pageToTop"); }
uint16_t Viewer::pageDown() { notBuilt("pageDown"); }
uint16_t Viewer::pageUp() { notBuilt("pageUp"); }
uint16_t Viewer::lineUp() { notBuilt("lineUp"); }
uint16_t Viewer::lineDown() { notBuilt("lineDown"); }

}  // namespace viewer
