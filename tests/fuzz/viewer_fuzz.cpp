// The whole viewer on arbitrary key and mouse streams, over the thirty images
// and a few edge images. Every stream ends (input that ends ends the program),
// and after every pass of the main loop the view and the highlight must stay
// inside the document and the screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "support/files.h"
#include "support/scenario.h"

namespace {

using namespace testing_support;

// Aborts on a refused image, so a faulty edge document stops the run while the corpus is being
// built instead of quietly leaving a smaller set.
std::vector<uint8_t> composed(const docimage::Document& document) {
    docimage::ComposeResult result = docimage::composeImage(document);
    if (!result.ok()) {
        std::fprintf(stderr, "edge image refused: %s\n", result.refusal.c_str());
        std::abort();
    }
    return result.file;
}

// Lines that exercise TABs, chapter marks, the mark bytes and FFh.
std::string edgeLine(std::size_t i) {
    switch (i % 6) {
        case 0:
            // The length 11 is given because the text holds a 00h: TAB, space and NUL, then the
            // six letters and two spaces. Without it the string would stop after two bytes.
            return std::string("\t \0Psalms  ", 11) + std::to_string(i);
        case 1:
            return "\t   1. Blessed is the man \xE0that walketh\xE0 not";
        case 2:
            return " ";
        case 3:
            return "\t  in the counsel \xE1of the\xE2 ungodly, \xFF nor standeth";
        case 4:
            return "\t" + std::string(72, 'x');
        default:
            return "Find String [brackets] {braces} " + std::to_string(i);
    }
}

docimage::Document edgeDocument(std::size_t lines) {
    docimage::Document document{"EDGE1.TXT", {}};
    for (std::size_t i = 0; i < lines; ++i) {
        document.lines.push_back(edgeLine(i));
    }
    return document;
}

// The largest document of such lines that the segment holds.
std::vector<uint8_t> largestImage() {
    // Adds one line at a time and composes the whole document again. The loop has no bound of its
    // own: it ends when composeImage refuses, and the image from the round before is returned.
    docimage::Document document = edgeDocument(0);
    std::vector<uint8_t> last;
    for (std::size_t i = 0;; ++i) {
        document.lines.push_back(edgeLine(i));
        docimage::ComposeResult result = docimage::composeImage(document);
        if (!result.ok()) {
            return last;
        }
        last = std::move(result.file);
    }
}

std::vector<std::vector<uint8_t>> loadImages() {
    std::vector<std::vector<uint8_t>> images;
    for (int day = 1; day <= 30; ++day) {
        char name[32];
        std::snprintf(name, sizeof name, "/DAY%02d.EXE", day);
        std::vector<uint8_t> image = fileBytes(std::string(IMAGE_DIR) + name);
        // A day whose file can't be read is skipped. The five edge images below are added
        // regardless, so the list is never empty and the modulo that picks an image never divides
        // by zero.
        if (!image.empty()) {
            images.push_back(std::move(image));
        }
    }
    for (std::size_t lines : {std::size_t{1}, std::size_t{24}, std::size_t{25}, std::size_t{380}}) {
        images.push_back(composed(edgeDocument(lines)));
    }
    images.push_back(largestImage());
    return images;
}

// Indexed by three bits of the flag byte, so there must be eight entries; the empty tail stands
// both first and last to fill them.
const std::vector<std::string> kTails[] = {{},     {"/s"}, {"/c"},       {"/p"},
                                           {"/h"}, {"/x"}, {"/s", "/c"}, {}};

// Looks at the two lowest bits only, so the caller may pass the shifted flag byte with higher bits
// still set.
pc::DisplayConfig displayFor(uint8_t bits) {
    pc::DisplayConfig config;
    config.retracePeriod = 3;
    switch (bits & 3) {
        case 0:
            break;  // colour VGA
        case 1:
            config.monochrome = true;  // monochrome mode answered by the EGA BIOS
            break;
        case 2:
            config.egaBios = false;  // no EGA: the equipment list decides
            config.equipmentVideo = 2;
            break;
        default:
            config.egaBios = false;
            config.equipmentVideo = 3;
            break;
    }
    return config;
}

// Turns the fuzzer's bytes into a script of key and mouse events.
Script script(const uint8_t* data, std::size_t size) {
    Script out;
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        // An event cut off by the end of the data takes 0 as its operand, so a final F4h becomes a
        // motion of no distance.
        const uint8_t next = i + 1 < size ? data[i + 1] : 0;
        switch (b) {
            case 0x00:
                out += ext(next);
                ++i;
                break;
            case 0xF0:
                out += press(pc::MouseButton::Left);
                break;
            case 0xF1:
                out += release(pc::MouseButton::Left);
                break;
            case 0xF2:
                out += click(pc::MouseButton::Left);
                break;
            case 0xF3:
                out += click(pc::MouseButton::Right);
                break;
            case 0xF4:
                // The operand is signed and scaled by 4: FFh moves by -4, 7Fh by 508. The extra
                // step of i keeps the operand from being read as an event of its own.
                out += motion(0, static_cast<int8_t>(next) * 4);
                ++i;
                break;
            case 0xF5:
                out += motion(static_cast<int8_t>(next) * 4, 0);
                ++i;
                break;
            case 0xF6:
                out += idle();
                break;
            case 0xF7:
                out += chr(next);  // any byte, F0h to FFh included
                ++i;
                break;
            default:
                out += chr(b);
                break;
        }
    }
    return out;
}

// Aborts instead of returning a result, because the fuzzer records an input as failing when the
// process dies.
void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void checkInvariants(viewer::Viewer& v) {
    const uint16_t lineCount = v.header().lineCount();
    check(v.view.pageTop < lineCount, "pageTop below lineCount");
    // lineCounter is held to the document only while a redraw is pending; at other times no bound
    // is checked.
    if (v.view.redrawPending) {
        check(v.view.lineCounter < lineCount, "the next page starts inside the document");
    }
    if (v.search.highlightOn) {
        check(v.search.matchRow < viewer::ViewState::pageHeight, "highlight on a page row");
        // The sum is the column just past the match, so a highlight that ends in the last column
        // gives exactly kColumns and passes.
        check(v.search.matchScreenColumn + v.search.patternField.enteredLength <= pc::kColumns,
              "highlight inside one row");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built on the first call and kept for the later ones, since composing the largest image is
    // far too slow to repeat for each input.
    static const std::vector<std::vector<uint8_t>> images = loadImages();
    if (size < 2) {
        return 0;
    }
    const std::vector<uint8_t>& image = images[data[0] % images.size()];
    // Bits 0-2 choose the command tail, 3-4 the display, 5 the mouse, 6 redirects standard output
    // and 7 makes the printer fail. For example 2Ah gives "/c", the monochrome display, a mouse, a
    // console and a working printer.
    const uint8_t flags = data[1];

    auto s = std::make_unique<Scenario>(image, displayFor(static_cast<uint8_t>(flags >> 3)),
                                        kTails[flags & 7]);
    check(s->loaded.loaded, "image loads");
    s->edge.mouse = (flags & 0x20) != 0;
    s->edge.consoleStdout = (flags & 0x40) == 0;
    s->edge.printer.mode =
        (flags & 0x80) != 0 ? ScriptedPrinter::Mode::Fails : ScriptedPrinter::Mode::Works;
    s->edge.feed(script(data + 2, size - 2));

    viewer::Viewer& v = s->viewer;
    // The program may leave in two ways: a pass returns true and quitPath runs, or ProgramEnded is
    // thrown from somewhere below. The view is checked only after passes that go on.
    try {
        v.startViewer();
        while (!v.mainLoopPass()) {
            checkInvariants(v);
        }
        v.quitPath();
    } catch (const pc::ProgramEnded& end) {
        check(end.exitCode == 0, "exit code 0");
    }
    return 0;
}
