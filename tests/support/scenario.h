#pragma once

#include <optional>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "docimage/segment.h"
#include "pc/machine.h"
#include "support/scriptededge.h"
#include "viewer/viewer.h"

namespace testing_support {

// A document of n lines: "Line 0", "Line 1", ... ; each a record of its own.
docimage::Document numberedDocument(int lineCount, std::string exportName = "DAY99.TXT");

// The bytes of a composed document's program file, or a test failure.
std::vector<uint8_t> composeOrFail(const docimage::Document& document);

// One program run on a scripted machine: the document's image composed,
// loaded with its command tail, and the viewer over it.
struct Scenario {
    explicit Scenario(const docimage::Document& document, pc::DisplayConfig config = {},
                      std::vector<std::string> arguments = {});

    // Runs the whole program; gives how it ended.
    pc::ProgramEnded run();
    // Runs one operation; gives how the program ended when it did.
    template <class Operation>
    std::optional<pc::ProgramEnded> call(Operation operation) {
        try {
            operation(viewer);
        } catch (const pc::ProgramEnded& end) {
            return end;
        }
        return std::nullopt;
    }

    // The displayed buffer, row by row: characters and attributes as bytes.
    std::string row(int r, uint16_t segment = 0) const;
    std::string attributes(int r, uint16_t segment = 0) const;
    const pc::TextBuffer& buffer(uint16_t segment = 0) const;

    ScriptedEdge edge;
    pc::Machine machine;
    docimage::Segment segment;
    viewer::Viewer viewer;
};

}  // namespace testing_support
