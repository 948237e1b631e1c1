// Placeholder until this file is written.
#include "docimage/composer.h"

#include "viewer/notbuilt.h"

namespace docimage {

ComposeResult composeImage(const Document&) { notBuilt("composeImage"); }
std::vector<uint8_t> viewerRegion() { notBuilt("viewerRegion"); }

}  // namespace docimage
