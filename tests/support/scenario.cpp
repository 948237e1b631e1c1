/*
 * Builds numbered documents, loads them onto a scripted machine and drives the viewer over them,
 * catching the exception that ends the program. A composed file goes to the loader, the loader
 * works on the segment, and the viewer then runs over that segment and the machine. Keys must be
 * fed before a run, since the edge ends the input at the first pump that finds its script empty.
 * The key helpers add Enter only where the entry has not already ended itself.
 */
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace testing_support {

docimage::Document numberedDocument(int lineCount, std::string exportName) {
    docimage::Document document{std::move(exportName), {}};
    for (int i = 0; i < lineCount; ++i) {
        document.lines.push_back("Line " + std::to_string(i));
    }
    return document;
}

docimage::Document documentWith(int lineCount,
                                const std::vector<std::pair<int, std::string>>& lines) {
    docimage::Document document = numberedDocument(lineCount);
    for (const auto& [number, text] : lines) {
        // at() throws for a number outside the document; a number given twice keeps its last text.
        document.lines.at(static_cast<std::size_t>(number)) = text;
    }
    return document;
}

std::vector<uint8_t> composeOrFail(const docimage::Document& document) {
    docimage::ComposeResult composed = docimage::composeImage(document);
    EXPECT_TRUE(composed.ok()) << composed.refusal;
    return composed.file;
}

Scenario::Scenario(const docimage::Document& document, pc::DisplayConfig config,
                   std::vector<std::string> arguments)
    : Scenario(composeOrFail(document), config, arguments) {
    EXPECT_TRUE(loaded.loaded) << loaded.refusal;
}

// The base comes first, then segment, loaded and viewer in the order the header declares them:
// loadProgram needs a constructed segment, and the viewer needs the machine and the loaded
// segment.
Scenario::Scenario(std::span<const uint8_t> file, pc::DisplayConfig config,
                   const std::vector<std::string>& arguments)
    : MachineRig(config),
      loaded(docimage::loadProgram(file, docimage::commandTail(arguments), segment)),
      viewer(machine, segment) {}

pc::ProgramEnded Scenario::run() {
    try {
        viewer.runViewer();
    } catch (const pc::ProgramEnded& end) {
        return end;
    }
}

std::optional<pc::ProgramEnded> Scenario::runPasses(int passes) {
    return call([passes](viewer::Viewer& v) {
        v.startViewer();
        for (int i = 0; i < passes; ++i) {
            v.mainLoopPass();
        }
    });
}

std::unique_ptr<Scenario> runScript(const docimage::Document& document, const Script& keys,
                                    std::vector<std::string> arguments, pc::DisplayConfig config) {
    auto scenario = std::make_unique<Scenario>(document, config, std::move(arguments));
    scenario->edge.feed(keys);
    scenario->run();
    return scenario;
}

Script pageJump(int page) {
    const std::string digits = std::to_string(page);
    Script script = chr('0') + typed(digits);
    return digits.size() < 3 ? script + chr(pc::kCarriageReturn) : script;
}

Script toTop(int top) {
    // A top of two pages and three lines gives page 3 and three Downs.
    return pageJump(top / viewer::ViewState::pageHeight + 1) +
           times(top % viewer::ViewState::pageHeight, ext(pc::scan::kDown));
}

Script findText(std::string_view pattern) {
    Script script = ext(pc::scan::kF7) + typed(pattern);
    return pattern.size() < 12 ? script + chr(pc::kCarriageReturn) : script;
}

bool showsTopLine(const Scenario& scenario, int top) {
    const std::string shown = "Line " + std::to_string(top) + '\0';
    return scenario.screen().text(0).substr(0, shown.size()) == shown;
}

}  // namespace testing_support
