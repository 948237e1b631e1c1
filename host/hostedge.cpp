/*
 * Picks the terminal edge when either stream is a terminal, and the plain one otherwise or when
 * TerminalEdge::open yields none.
 */
#include "host/hostedge.h"

#include "host/plainedge.h"
#include "host/terminaledge.h"

namespace host {

std::unique_ptr<pc::Edge> makeHostEdge(const HostStreams& streams) {
    if (streams.stdinIsTerminal() || streams.stdoutIsTerminal()) {
        if (std::unique_ptr<TerminalEdge> terminal = TerminalEdge::open(streams)) {
            return terminal;
        }
    }
    return std::make_unique<PlainEdge>(streams);
}

}  // namespace host
