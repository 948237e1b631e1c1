/*
 * Chooses the process's edge from the terminal flags that HostStreams::claim recorded.
 */
#include "console/hostedge.h"

#include "console/plainedge.h"
#include "console/terminaledge.h"

namespace console {

std::unique_ptr<Edge> makeHostEdge(const HostStreams& streams) {
    if (streams.stdinIsTerminal() || streams.stdoutIsTerminal()) {
        // A null result is no error: control falls through to the plain edge.
        if (std::unique_ptr<TerminalEdge> terminal = TerminalEdge::open(streams)) {
            return terminal;
        }
    }
    return std::make_unique<PlainEdge>(streams);
}

}  // namespace console
