#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docimage/composer.h"
#include "docimage/loader.h"
#include "docimage/segment.h"
#include "support/keyscript.h"
#include "support/machinerig.h"
#include "viewer/state.h"
#include "viewer/viewer.h"

namespace testing_support {

// A document of n lines: "Line 0", "Line 1", ... ; each a record of its own.
docimage::Document numberedDocument(int lineCount, std::string exportName = "DAY99.TXT");

// A document of "Line n" lines with some lines replaced.
docimage::Document documentWith(int lineCount,
                                const std::vector<std::pair<int, std::string>>& lines);

// The bytes of a composed document's program file, or a test failure.
std::vector<uint8_t> composeOrFail(const docimage::Document& document);

// One program run on a scripted machine: an image loaded with its command
// tail, and the viewer over it.
struct Scenario : MachineRig {
    // The document's image composed and loaded, or a test failure.
    explicit Scenario(const docimage::Document& document, pc::DisplayConfig config = {},
                      std::vector<std::string> arguments = {});
    // A program file as it is; loaded says whether it loaded.
    Scenario(std::span<const uint8_t> file, pc::DisplayConfig config,
             const std::vector<std::string>& arguments);

    // Runs the whole program; gives how it ended.
    pc::ProgramEnded run();
    // Runs start-up and main-loop passes until the program ends or the
    // passes run out; gives how it ended when it did.
    std::optional<pc::ProgramEnded> runPasses(int passes);
    // Runs one operation; gives how the program ended when it did.
    template <class Operation>
    std::optional<pc::ProgramEnded> call(Operation operation) {
        return endingOf([&] { operation(viewer); });
    }

    docimage::Segment segment;
    docimage::LoadResult loaded;
    viewer::Viewer viewer;
};

// A scenario whose whole run takes the script; the run ends with the script
// (as DOS ends a program whose redirected input ends), leaving the screen
// and the state as the last key left them.
std::unique_ptr<Scenario> runScript(const docimage::Document& document, const Script& keys,
                                    std::vector<std::string> arguments = {},
                                    pc::DisplayConfig config = {});

// The viewer's key sequences.

// The page prompt opened by a digit, the page typed and, unless its three
// digits end the entry, Enter.
Script pageJump(int page);
// From anywhere to a view at top: the page that holds it, then Down line by
// line (each Down on a full page moves one line).
Script toTop(int top);
// F7, the pattern and, unless its twelve characters end the entry, Enter.
Script findText(std::string_view pattern);

// Whether row 0 shows line top of a numbered document, drawn in direct mode
// (the cells after the text keep the 00h of the cleared page area).
bool showsTopLine(const Scenario& scenario, int top);

}  // namespace testing_support
