// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

uint16_t Viewer::handleCharKey(uint8_t) { notBuilt("handleCharKey"); }
void Viewer::showPagePrompt() { notBuilt("showPagePrompt"); }
uint16_t Viewer::parsePageNumber() { notBuilt("parsePageNumber"); }
bool Viewer::editField(InputField&) { notBuilt("editField"); }

}  // namespace viewer
