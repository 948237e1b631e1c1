#pragma once

#include <memory>

#include "console/edge.h"
#include "console/hoststreams.h"

namespace console {

// The edge for this process: the terminal front end when standard input or
// standard output is a terminal, otherwise the plain stream (headless).
std::unique_ptr<Edge> makeHostEdge(const HostStreams& streams);

}  // namespace console
