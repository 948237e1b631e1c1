// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

Viewer::SearchResult Viewer::findNext() { notBuilt("findNext"); }
void Viewer::paintHighlight() { notBuilt("paintHighlight"); }
void Viewer::computeMatchScreenColumn() { notBuilt("computeMatchScreenColumn"); }
uint16_t Viewer::matchRowOffset() const { notBuilt("matchRowOffset"); }
uint8_t Viewer::highlightAttr() const { notBuilt("highlightAttr"); }

}  // namespace viewer
