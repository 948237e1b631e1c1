// Placeholder until this file is written.
#include "docimage/loader.h"

#include "viewer/notbuilt.h"

namespace docimage {

std::vector<uint8_t> commandTail(const std::vector<std::string>&) { notBuilt("commandTail"); }
LoadResult loadProgram(std::span<const uint8_t>, std::span<const uint8_t>, Segment&) { notBuilt("loadProgram"); }

}  // namespace docimage
