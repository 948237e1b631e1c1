#include "support/scenario.h"

#include <gtest/gtest.h>

#include "docimage/loader.h"

namespace testing_support {

docimage::Document numberedDocument(int lineCount, std::string exportName) {
    docimage::Document document{std::move(exportName), {}};
    for (int i = 0; i < lineCount; ++i) {
        document.lines.push_back("Line " + std::to_string(i));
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
    : machine(edge, config), viewer(machine, segment) {
    const std::vector<uint8_t> file = composeOrFail(document);
    const std::vector<uint8_t> tail = docimage::commandTail(arguments);
    docimage::LoadResult loaded = docimage::loadProgram(file, tail, segment);
    EXPECT_TRUE(loaded.loaded) << loaded.refusal;
}

pc::ProgramEnded Scenario::run() {
    try {
        viewer.runViewer();
    } catch (const pc::ProgramEnded& end) {
        return end;
    }
}

const pc::TextBuffer& Scenario::buffer(uint16_t seg) const {
    return machine.textBuffer(seg == 0 ? machine.displaySegment() : seg);
}

std::string Scenario::row(int r, uint16_t seg) const {
    std::string out;
    for (int c = 0; c < pc::kColumns; ++c) {
        out.push_back(static_cast<char>(buffer(seg).character(r, c)));
    }
    return out;
}

std::string Scenario::attributes(int r, uint16_t seg) const {
    std::string out;
    for (int c = 0; c < pc::kColumns; ++c) {
        out.push_back(static_cast<char>(buffer(seg).attribute(r, c)));
    }
    return out;
}

}  // namespace testing_support
