// Placeholder until this file is written.
#include "viewer/notbuilt.h"
#include "viewer/viewer.h"

namespace viewer {

Viewer::CommandResult Viewer::handleCommandKey(KeyCode) { notBuilt("handleCommandKey"); }
bool Viewer::findPrompt() { notBuilt("findPrompt"); }
void Viewer::lowerPattern() { notBuilt("lowerPattern"); }
void Viewer::setupFreshSearch() { notBuilt("setupFreshSearch"); }
void Viewer::setupChapterSearch(uint8_t) { notBuilt("setupChapterSearch"); }

}  // namespace viewer
