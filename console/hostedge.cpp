#include "console/hostedge.h"

#include "console/plainedge.h"

namespace console {

std::unique_ptr<Edge> makeHostEdge(const HostStreams& streams) {
    return std::make_unique<PlainEdge>(streams);
}

}  // namespace console
