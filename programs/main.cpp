#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "docimage/loader.h"
#include "docimage/segment.h"
#include "embeddedimage.h"
#include "host/hostedge.h"
#include "host/hoststreams.h"
#include "pc/machine.h"
#include "viewer/viewer.h"

// One of the thirty programs: the viewer bound to its embedded image, loaded
// the way DOS loads the program file.
int main(int argc, char** argv) {
    // Descriptor 4 first, before any library can open a file onto it.
    const host::HostStreams streams = host::HostStreams::claim();
    // The character set alone: the terminal's glyphs need it, and nothing
    // here formats numbers, dates or messages the locale's way. Each other
    // category would be a file more to open and map at every start.
    std::setlocale(LC_CTYPE, "");
    // A write to a closed pipe or past the file size limit then fails like a
    // write to a full disk, and is reported as one, instead of ending the
    // process at once.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // In static storage the segment starts as zero pages that take no memory
    // until the program writes there; most of its 64 KiB it never does.
    static docimage::Segment segment;
    const docimage::LoadResult loaded = docimage::loadProgram(
        {programs::kImage, programs::kImageSize}, docimage::commandTail(arguments), segment);
    if (!loaded.loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[0], loaded.refusal.c_str());
        return 1;
    }

    const std::unique_ptr<pc::Edge> edge = host::makeHostEdge(streams);
    pc::Machine machine(*edge);
    viewer::Viewer program(machine, segment);
    int exitCode = 0;
    try {
        program.runViewer();
    } catch (const pc::ProgramEnded& end) {
        exitCode = end.exitCode;
    } catch (...) {
        // The terminal is given back before anything reports the fault.
        edge->finish();
        throw;
    }
    edge->finish();
    return exitCode;
}
