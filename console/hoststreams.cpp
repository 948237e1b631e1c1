// Placeholder until this file is written.
#include "console/hoststreams.h"

#include "viewer/notbuilt.h"

namespace console {

// None of these value-returning bodies has a return statement, so each relies on notBuilt not
// returning; running off the end is undefined.
HostStreams HostStreams::claim() { notBuilt("claim"); }
WriteResult HostStreams::writeStdout(std::span<const uint8_t>) const { notBuilt("writeStdout"); }
WriteResult HostStreams::writePrinter(std::span<const uint8_t>) const { notBuilt("writePrinter"); }
void StreamInput::pump(InputSink&, int) { notBuilt("pump"); }

}  // namespace console
