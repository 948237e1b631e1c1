#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docimage/composer.h"
#include "support/scenario.h"
#include "support/scriptededge.h"
#include "viewer/state.h"

// Key scripts and fixture documents for the tests of the key step, the
// prompts, the command keys and the search: a script is a list of events,
// each delivered on its own, as the user types them.
namespace testing_support {

using Script = std::vector<Event>;

inline constexpr uint8_t kEnterKey = 0x0D;
inline constexpr uint8_t kEscKey = 0x1B;
inline constexpr uint8_t kBackspaceKey = 0x08;
inline constexpr uint8_t kF4 = 0x3E;  // a key without a meaning

inline Script ext(uint8_t scanCode) {
    return {Event::extended(scanCode)};
}
inline Script chr(uint8_t character) {
    return {Event::key(character)};
}

inline Script typed(std::string_view text) {
    Script script;
    for (char c : text) {
        script.push_back(Event::key(static_cast<uint8_t>(c)));
    }
    return script;
}

inline Script operator+(Script first, const Script& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Script times(int count, const Script& script) {
    Script out;
    for (int i = 0; i < count; ++i) {
        out = out + script;
    }
    return out;
}

// The page prompt opened by a digit, the page typed and, unless its three
// digits end the entry, Enter.
inline Script pageJump(int page) {
    const std::string digits = std::to_string(page);
    Script script = chr('0') + typed(digits);
    return digits.size() < 3 ? script + chr(kEnterKey) : script;
}

// From anywhere to a view at top: the page that holds it, then Down line by
// line (each Down on a full page moves one line).
inline Script toTop(int top) {
    return pageJump(top / viewer::ViewState::pageHeight + 1) +
           times(top % viewer::ViewState::pageHeight, ext(pc::scan::kDown));
}

// F7, the pattern and, unless its twelve characters end the entry, Enter.
inline Script findText(std::string_view pattern) {
    Script script = ext(pc::scan::kF7) + typed(pattern);
    return pattern.size() < 12 ? script + chr(kEnterKey) : script;
}

inline void feed(ScriptedEdge& edge, const Script& script) {
    for (const Event& event : script) {
        edge.push({event});
    }
}

// A document of "Line n" lines with some lines replaced.
inline docimage::Document documentWith(int lineCount,
                                       const std::vector<std::pair<int, std::string>>& lines) {
    docimage::Document document = numberedDocument(lineCount);
    for (const auto& [number, text] : lines) {
        document.lines.at(static_cast<std::size_t>(number)) = text;
    }
    return document;
}

// Whether row 0 shows line top of a numbered document, drawn in direct mode
// (the cells after the text keep the 00h of the cleared page area).
inline bool showsTopLine(const Scenario& scenario, int top) {
    const std::string shown = "Line " + std::to_string(top) + '\0';
    return scenario.row(0).substr(0, shown.size()) == shown;
}

// A scenario whose whole run takes the script; the run ends with the script
// (as DOS ends a program whose redirected input ends), leaving the screen
// and the state as the last key left them.
inline std::unique_ptr<Scenario> runScript(const docimage::Document& document, const Script& keys,
                                           std::vector<std::string> arguments = {},
                                           pc::DisplayConfig config = {}) {
    auto scenario = std::make_unique<Scenario>(document, config, std::move(arguments));
    feed(scenario->edge, keys);
    scenario->run();
    return scenario;
}

}  // namespace testing_support
