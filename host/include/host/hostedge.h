#pragma once

#include <memory>

#include "host/hoststreams.h"
#include "pc/edge.h"

namespace host {

// The edge for this process: the terminal front end when standard input or
// standard output is a terminal, otherwise the plain stream (headless).
std::unique_ptr<pc::Edge> makeHostEdge(const HostStreams& streams);

}  // namespace host
